/*
 * Exposes the engine sightline to script: the constructor binds script names to viewer, colour,
 * target and build members. Each target call checks its index against the engine's target count
 * before it reaches the engine. A result is built on request from the engine's current viewer,
 * target, barrier and reflection points and becomes a separate VXSightlineResult with its own
 * points. NothingToCompute needs both a placed viewer and at least one target.
 */
#include "Analysis/VXSightline.h"

#include "Analysis/VXSightlineResult.h"
#include "Conversions.h"
#include "Geometry/VXPoint3D.h"

#include <KoToolkit/QZLogFile.h>
#include <boost/make_shared.hpp>

using namespace AnalysisFrame;
using E = QZR::QZSightline;

VXSightline::VXSightline()
{
    using S = VXSightline;
    // Colours go through ColorToPacked and PackedToColor, so script sees one packed number; plain
    // Read and Write bind the engine's getter and setter directly.
    registerClassMembers<S>(
        [](auto& r)
        {
            // Viewer and colours.
            r.GetSet("ViewerPosition", &S::GetViewerPosition, &S::SetViewerPosition);
            // "VisibleColor", "HiddenColor": packed colours.
            r.GetSet("VisibleColor",
                     &S::Read<&E::GetVisibleColor, &ColorToPacked>,
                     &S::Write<&E::SetVisibleColor, &PackedToColor>);
            r.GetSet("HiddenColor",
                     &S::Read<&E::GetHiddenColor, &ColorToPacked>,
                     &S::Write<&E::SetHiddenColor, &PackedToColor>);
            r.GetSet("InViewport", &S::Read<&E::GetInViewport>, &S::Write<&E::SetInViewport>);
            // Targets and results.
            r.Get("TargetPointCount", &S::Read<&E::GetTargetPointCount>);
            r.Method("AddTargetPoint", &S::AddTargetPoint);
            r.Method("GetTargetPoint", &S::GetTargetPoint);
            r.Method("SetTargetPoint", &S::SetTargetPoint);
            r.Method("RemoveTargetPoint", &S::RemoveTargetPoint);
            r.Method("RemoveAllTargetPoints", &S::RemoveAllTargetPoints);
            r.Method("GetSightlineResult", &S::GetSightlineResult);
            // Building.
            r.Method("Build", &S::Build);
            r.Method("Clear", &S::Clear);
        });
}

VXSightline::~VXSightline() = default;

const char* VXSightline::NothingToCompute(const QZR::QZSightline& engine) const
{
    // The viewer is checked first, so a sightline that lacks both a viewer and targets reports
    // only the missing viewer.
    if (!IsPlace(engine.GetViewerPosition()))
        return "the sightline's viewer position is no place; no sight is computed";
    if (engine.GetTargetPointCount() == 0)
        return "the sightline has no target point; no sight is computed";
    return nullptr;
}

void VXSightline::ClearSecondStep(QZR::QZSightline& engine)
{
    // Clearing empties the target list, which leaves a count of 0 that NothingToCompute rejects
    // until targets are added again.
    engine.RemoveAllTargetPoints();
}

bool VXSightline::IsTargetIndex(const QZR::QZSightline& engine, int index) const
{
    // Valid indices run from 0 to count - 1; with 3 targets, index 3 or -1 is logged at level 400
    // and refused.
    if (index >= 0 && index < engine.GetTargetPointCount())
        return true;
    QZ_LOG(400, PLTX::PltxUnicodeString().Format("Sightline: no target point %d", index));
    return false;
}

boost::shared_ptr<VXPoint3D> VXSightline::GetViewerPosition() const
{
    const E* e = GetEngine();
    return e ? NewPoint(e->GetViewerPosition()) : boost::shared_ptr<VXPoint3D>();
}

void VXSightline::SetViewerPosition(const boost::shared_ptr<VXPoint3D>& point)
{
    if (point)
        WriteEngine([&point](E& e) { e.SetViewerPosition(point->GetValue()); });
}

int VXSightline::AddTargetPoint(const boost::shared_ptr<VXPoint3D>& point)
{
    E* e = GetEngine();
    // Both checks come before point->, so a null point is never dereferenced, and the engine's
    // return value is passed on as the new index.
    return e && point ? e->AddTargetPoint(point->GetValue()) : -1;
}

boost::shared_ptr<VXPoint3D> VXSightline::GetTargetPoint(int index) const
{
    const E* e = GetEngine();
    PLTX::PltxPoint3D target;
    // The guards short-circuit in order, so the engine read runs only for a valid index, and a
    // failed engine read also yields null.
    if (!e || !IsTargetIndex(*e, index) || !e->GetTargetPoint(index, target))
        return {};
    return NewPoint(target);
}

void VXSightline::SetTargetPoint(int index, const boost::shared_ptr<VXPoint3D>& point)
{
    E* e = GetEngine();
    if (e && point && IsTargetIndex(*e, index))
        e->SetTargetPoint(index, point->GetValue());
}

void VXSightline::RemoveTargetPoint(int index)
{
    E* e = GetEngine();
    if (e && IsTargetIndex(*e, index))
        e->RemoveTargetPoint(index);
}

void VXSightline::RemoveAllTargetPoints()
{
    WriteEngine([](E& e) { e.RemoveAllTargetPoints(); });
}

boost::shared_ptr<VXSightlineResult> VXSightline::GetSightlineResult(int index) const
{
    const E* e = GetEngine();
    PLTX::PltxPoint3D target;
    if (!e || !IsTargetIndex(*e, index) || !e->GetTargetPoint(index, target))
        return {};
    PLTX::PltxPoint3D barrier;
    PLTX::PltxPoint3D reflection;
    // The engine's return value is the visibility, and the same call fills the barrier and the
    // reflection; the viewer is read from the engine now rather than kept.
    const bool visible = e->GetBarrierPointAndReflectionPoint(index, barrier, reflection);
    return boost::make_shared<VXSightlineResult>(NewPoint(e->GetViewerPosition()),
                                                 NewPoint(target),
                                                 NewPoint(barrier),
                                                 NewPoint(reflection),
                                                 visible);
}
