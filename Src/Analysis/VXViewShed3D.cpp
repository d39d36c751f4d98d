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
            r.GetSet("VisibleAreaColor", &S::GetVisibleAreaColor, &S::SetVisibleAreaColor);
            r.GetSet("HiddenAreaColor", &S::GetHiddenAreaColor, &S::SetHiddenAreaColor);
            r.GetSet("ViewerPosition", &S::GetViewerPosition, &S::SetViewerPosition);
            r.GetSet("Direction", &S::GetDirection, &S::SetDirection);
            r.GetSet("Pitch", &S::GetPitch, &S::SetPitch);
            r.GetSet("HorizontalFov", &S::GetHorizontalFov, &S::SetHorizontalFov);
            r.GetSet("VerticalFov", &S::GetVerticalFov, &S::SetVerticalFov);
            r.GetSet("Distance", &S::GetDistance, &S::SetDistance);
            r.GetSet("Quality", &S::GetQuality, &S::SetQuality);
            r.GetSet("HintLineColor", &S::GetHintLineColor, &S::SetHintLineColor);
            r.GetSet("InViewport", &S::GetInViewport, &S::SetInViewport);
            // Building.
            r.Method("Build", &S::Build);
            r.Method("Clear", &S::Clear);
            r.Method("SetDistDirByPoint", &S::SetDistDirByPoint);
        });
}

VXViewShed3D::~VXViewShed3D() = default;

int VXViewShed3D::GetVisibleAreaColor() const
{
    return ReadEngine(0, [](const E& e) { return ColorToPacked(e.GetVisibleAreaColor()); });
}

void VXViewShed3D::SetVisibleAreaColor(ScriptColor color)
{
    WriteEngine([color](E& e) { e.SetVisibleAreaColor(PackedToColor(color)); });
}

int VXViewShed3D::GetHiddenAreaColor() const
{
    return ReadEngine(0, [](const E& e) { return ColorToPacked(e.GetHiddenAreaColor()); });
}

void VXViewShed3D::SetHiddenAreaColor(ScriptColor color)
{
    WriteEngine([color](E& e) { e.SetHiddenAreaColor(PackedToColor(color)); });
}

int VXViewShed3D::GetHintLineColor() const
{
    return ReadEngine(0, [](const E& e) { return ColorToPacked(e.GetHintLineColor()); });
}

void VXViewShed3D::SetHintLineColor(ScriptColor color)
{
    WriteEngine([color](E& e) { e.SetHintLineColor(PackedToColor(color)); });
}

double VXViewShed3D::GetDirection() const
{
    return ReadEngine(double(), [](const E& e) { return e.GetDirection(); });
}

void VXViewShed3D::SetDirection(double value)
{
    WriteEngine([value](E& e) { e.SetDirection(value); });
}

double VXViewShed3D::GetPitch() const
{
    return ReadEngine(double(), [](const E& e) { return e.GetPitch(); });
}

void VXViewShed3D::SetPitch(double value)
{
    WriteEngine([value](E& e) { e.SetPitch(value); });
}

double VXViewShed3D::GetHorizontalFov() const
{
    return ReadEngine(double(), [](const E& e) { return e.GetHorizontalFov(); });
}

void VXViewShed3D::SetHorizontalFov(double value)
{
    WriteEngine([value](E& e) { e.SetHorizontalFov(value); });
}

double VXViewShed3D::GetVerticalFov() const
{
    return ReadEngine(double(), [](const E& e) { return e.GetVerticalFov(); });
}

void VXViewShed3D::SetVerticalFov(double value)
{
    WriteEngine([value](E& e) { e.SetVerticalFov(value); });
}

double VXViewShed3D::GetDistance() const
{
    return ReadEngine(double(), [](const E& e) { return e.GetDistance(); });
}

void VXViewShed3D::SetDistance(double value)
{
    WriteEngine([value](E& e) { e.SetDistance(value); });
}

int VXViewShed3D::GetQuality() const
{
    return ReadEngine(int(), [](const E& e) { return e.GetQuality(); });
}

void VXViewShed3D::SetQuality(int value)
{
    WriteEngine([value](E& e) { e.SetQuality(value); });
}

boost::shared_ptr<VXPoint3D> VXViewShed3D::GetViewerPosition() const
{
    const E* e = GetEngine();
    return e ? NewPoint(e->GetViewerPosition()) : boost::shared_ptr<VXPoint3D>();
}

void VXViewShed3D::SetViewerPosition(const boost::shared_ptr<VXPoint3D>& point)
{
    if (point)
        WriteEngine([&point](E& e) { e.SetViewerPosition(point->GetValue()); });
}

void VXViewShed3D::SetDistDirByPoint(const boost::shared_ptr<VXPoint3D>& point)
{
    if (point)
        WriteEngine([&point](E& e) { e.SetDistDirByPoint(point->GetValue()); });
}
