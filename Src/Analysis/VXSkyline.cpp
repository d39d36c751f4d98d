/*
 * Exposes the engine skyline to script: viewer, direction, pitch, quality and display settings,
 * limit bodies addressed by index, and views of the traced line. Every index passes through
 * LimitBody, which checks it against the engine's limit body count and logs a miss, so the methods
 * that act on a body reach the engine only with a valid index. Quality is mirrored in m_quality
 * and updated in the same write as the engine. NothingToCompute needs only a placed viewer.
 */
#include "Analysis/VXSkyline.h"

#include "Conversions.h"
#include "Geometry/VXGeometry.h"
#include "Geometry/VXPoint3D.h"
#include "Geometry3D/VXGeoRegion3D.h"

#include <KoGeometry3D/QZGeoLine3D.h>
#include <KoGeometry3D/QZGeoModel.h>
#include <KoRender/QZLimitBody.h>
#include <KoToolkit/QZLogFile.h>

using namespace AnalysisFrame;
using E = QZR::QZSkyline;

VXSkyline::VXSkyline()
{
    using S = VXSkyline;
    // GetLimitBodyCount and SetViewerVisible are bound as methods rather than properties, through
    // the same Read and Write adaptors the properties use.
    registerClassMembers<S>(
        [](auto& r)
        {
            // Viewer and display.
            // "Color": a packed colour.
            r.GetSet("Color",
                     &S::Read<&E::GetSkylineColor, &ColorToPacked>,
                     &S::Write<&E::SetSkylineColor, &PackedToColor>);
            r.GetSet("ViewerPosition", &S::GetViewerPosition, &S::SetViewerPosition);
            // "Direction": degrees clockwise from north.
            r.GetSet(
                "Direction", &S::Read<&E::GetViewerDirection>, &S::Write<&E::SetViewerDirection>);
            // "Pitch": degrees.
            r.GetSet("Pitch", &S::Read<&E::GetViewerPitch>, &S::Write<&E::SetViewerPitch>);
            r.GetSet("Quality", &S::GetQuality, &S::SetQuality);
            // "DisplayStyle": the engine's display mode number.
            r.GetSet("DisplayStyle", &S::Read<&E::GetDisplayMode>, &S::Write<&E::SetDisplayMode>);
            r.GetSet("InViewport", &S::Read<&E::GetInViewport>, &S::Write<&E::SetInViewport>);
            // "SetViewerVisible": shows or hides the viewer.
            r.Method("SetViewerVisible", &S::Write<&E::SetViewerVisible>);
            // Limit bodies.
            r.Method("AddLimitBody", &S::AddLimitBody);
            r.Method("GetLimitRegion", &S::GetLimitRegion);
            r.Method("RemoveLimitBody", &S::RemoveLimitBody);
            r.Method("GetLimitBodyCount", &S::Read<&E::GetLimitBodyCount>);
            r.Method("RemoveAllLimitBodies", &S::RemoveAllLimitBodies);
            r.Method("SetLimitBody", &S::SetLimitBody);
            r.Method("LocateToViewerPosition", &S::LocateToViewerPosition);
            r.Method("GetLimitModel", &S::GetLimitModel);
            r.Method("GetSkyline", &S::GetSkyline);
            // Building.
            r.Method("Build", &S::Build);
            r.Method("Clear", &S::Clear);
        });
}

VXSkyline::~VXSkyline() = default;

const char* VXSkyline::NothingToCompute(const QZR::QZSkyline& engine) const
{
    return IsPlace(engine.GetViewerPosition())
               ? nullptr
               : "the skyline's viewer position is no place; no skyline is traced";
}

QZR::QZLimitBody* VXSkyline::LimitBody(int index) const
{
    // A missing engine returns null without a log record; only a bad index with an engine is
    // logged, for example index 2 with two bodies.
    const E* e = GetEngine();
    if (!e)
        return nullptr;
    // Checked before narrowing to the engine's 16-bit index, so no index wraps onto a body.
    if (index >= 0 && index < e->GetLimitBodyCount())
        return e->GetLimitBody(static_cast<uint16_t>(index));
    QZ_LOG(400, PLTX::PltxUnicodeString().Format("Skyline: no limit body %d", index));
    return nullptr;
}

boost::shared_ptr<VXPoint3D> VXSkyline::GetViewerPosition() const
{
    const E* e = GetEngine();
    return e ? NewPoint(e->GetViewerPosition()) : boost::shared_ptr<VXPoint3D>();
}

void VXSkyline::SetViewerPosition(const boost::shared_ptr<VXPoint3D>& point)
{
    if (point)
        WriteEngine([&point](E& e) { e.SetViewerPosition(point->GetValue()); });
}

int VXSkyline::GetQuality() const
{
    // The cached value is read through ReadEngine, so without an engine the fallback 0 is given
    // instead of m_quality.
    return ReadEngine(0, [this](const E&) { return m_quality; });
}

void VXSkyline::SetQuality(int quality)
{
    WriteEngine(
        [this, quality](E& e)
        {
            // The cache changes inside the same write as the engine, so a write that does not run
            // leaves both as they were.
            e.SetQuality(quality);
            m_quality = quality;
        });
}

int VXSkyline::AddLimitBody(const boost::shared_ptr<VXGeoRegion3D>& region)
{
    E* e = GetEngine();
    if (!e || !region)
        return -1;
    // The region is copied before the body is made, so a region with no engine geometry returns -1
    // without leaving an empty body behind.
    QZR::QZGeometry* copy = CopyOf(region);
    if (!copy)
        return -1;
    // The body attaches itself to the skyline, which deletes it.
    auto* body = new QZR::QZLimitBody(e);
    body->SetGeoRegion(copy);
    // The new body is the last one: with two bodies before, the count becomes 3 and the index
    // returned is 2.
    return e->GetLimitBodyCount() - 1;
}

boost::shared_ptr<VXGeometry> VXSkyline::GetLimitRegion(int index) const
{
    const QZR::QZLimitBody* body = LimitBody(index);
    return body ? ViewOf(body->GetGeoRegion(), Self()) : boost::shared_ptr<VXGeometry>();
}

bool VXSkyline::RemoveLimitBody(int index)
{
    // LimitBody gives null without an engine, so GetEngine() is non-null whenever the second call
    // runs.
    return LimitBody(index) && GetEngine()->RemoveLimitBody(index);
}

void VXSkyline::RemoveAllLimitBodies()
{
    WriteEngine([](E& e) { e.RemoveAllLimitBodies(); });
}

void VXSkyline::SetLimitBody(int index, const boost::shared_ptr<VXGeoRegion3D>& region)
{
    if (!region || !LimitBody(index))
        return;
    // The copy is made only after the index is checked, so a bad index never produces a copy.
    if (QZR::QZGeometry* copy = CopyOf(region))
        GetEngine()->SetLimitBody(index, copy);
}

void VXSkyline::LocateToViewerPosition()
{
    WriteEngine([](E& e) { e.LocateToViewerPosition(); });
}

boost::shared_ptr<VXGeometry> VXSkyline::GetLimitModel(int index) const
{
    const QZR::QZLimitBody* body = LimitBody(index);
    return body ? ViewOf(body->GetModel(), Self()) : boost::shared_ptr<VXGeometry>();
}

boost::shared_ptr<VXGeometry> VXSkyline::GetSkyline()
{
    E* e = GetEngine();
    return e ? ViewOf(e->GetSkyline(), Self()) : boost::shared_ptr<VXGeometry>();
}
