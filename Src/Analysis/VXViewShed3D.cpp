/*
 * Exposes the engine 3D viewshed to script: viewer, heading, pitch, fields of view, distance,
 * quality and colours map onto engine getters and setters. NothingToCompute refuses a build unless
 * the viewer is placed and the distance and both fields of view are above 0. The checks run in
 * that order, so only the first failure is reported. SetDistDirByPoint hands the point to the
 * engine in a single write.
 */
#include "Analysis/VXViewShed3D.h"

#include "Conversions.h"
#include "Geometry/VXPoint3D.h"

using namespace AnalysisFrame;
using E = QZR::QZViewShed3D;

VXViewShed3D::VXViewShed3D()
{
    using S = VXViewShed3D;
    registerClassMembers<S>(
        [](auto& r)
        {
            // Colours and the viewer.
            // "VisibleAreaColor", "HiddenAreaColor", "HintLineColor": packed colours.
            r.GetSet("VisibleAreaColor",
                     &S::Read<&E::GetVisibleAreaColor, &ColorToPacked>,
                     &S::Write<&E::SetVisibleAreaColor, &PackedToColor>);
            r.GetSet("HiddenAreaColor",
                     &S::Read<&E::GetHiddenAreaColor, &ColorToPacked>,
                     &S::Write<&E::SetHiddenAreaColor, &PackedToColor>);
            r.GetSet("ViewerPosition", &S::GetViewerPosition, &S::SetViewerPosition);
            // Angles, distance and quality pass through unconverted; only the three colours go
            // through the packed conversion.
            r.GetSet("Direction", &S::Read<&E::GetDirection>, &S::Write<&E::SetDirection>);
            r.GetSet("Pitch", &S::Read<&E::GetPitch>, &S::Write<&E::SetPitch>);
            r.GetSet(
                "HorizontalFov", &S::Read<&E::GetHorizontalFov>, &S::Write<&E::SetHorizontalFov>);
            r.GetSet("VerticalFov", &S::Read<&E::GetVerticalFov>, &S::Write<&E::SetVerticalFov>);
            r.GetSet("Distance", &S::Read<&E::GetDistance>, &S::Write<&E::SetDistance>);
            // "Quality": the engine's analysis quality number.
            r.GetSet("Quality", &S::Read<&E::GetQuality>, &S::Write<&E::SetQuality>);
            r.GetSet("HintLineColor",
                     &S::Read<&E::GetHintLineColor, &ColorToPacked>,
                     &S::Write<&E::SetHintLineColor, &PackedToColor>);
            r.GetSet("InViewport", &S::Read<&E::GetInViewport>, &S::Write<&E::SetInViewport>);
            // Building.
            r.Method("Build", &S::Build);
            r.Method("Clear", &S::Clear);
            r.Method("SetDistDirByPoint", &S::SetDistDirByPoint);
        });
}

VXViewShed3D::~VXViewShed3D() = default;

const char* VXViewShed3D::NothingToCompute(const QZR::QZViewShed3D& engine) const
{
    if (!IsPlace(engine.GetViewerPosition()))
        return "the viewshed's viewer position is no place; nothing is computed";
    // The comparison is negated so that NaN fails as well as 0 or below; a distance of 0 or -5 is
    // refused.
    if (!(engine.GetDistance() > 0))
        return "the viewshed's distance is not above 0; nothing is computed";
    // A failing field of view gives the same message whichever one fails; a horizontal 60 with a
    // vertical 0 is refused.
    if (!(engine.GetHorizontalFov() > 0) || !(engine.GetVerticalFov() > 0))
        return "the viewshed's field of view is not above 0; nothing is computed";
    return nullptr;
}

boost::shared_ptr<VXPoint3D> VXViewShed3D::GetViewerPosition() const
{
    const E* e = GetEngine();
    return e ? NewPoint(e->GetViewerPosition()) : boost::shared_ptr<VXPoint3D>();
}

void VXViewShed3D::SetViewerPosition(const boost::shared_ptr<VXPoint3D>& point)
{
    // The point is checked before the write because the lambda dereferences it.
    if (point)
        WriteEngine([&point](E& e) { e.SetViewerPosition(point->GetValue()); });
}

void VXViewShed3D::SetDistDirByPoint(const boost::shared_ptr<VXPoint3D>& point)
{
    if (point)
        WriteEngine([&point](E& e) { e.SetDistDirByPoint(point->GetValue()); });
}
