#include "Analysis/VXSlopeMap.h"

#include "Conversions.h"
#include "Geometry/VXGeometry.h"
#include "Geometry/VXPoint3D.h"
#include "Geometry/VXRectangle2D.h"

using namespace AnalysisFrame;
using E = QZR::QZSlopeMap;

VXSlopeMap::VXSlopeMap()
{
    using S = VXSlopeMap;
    registerClassMembers<S>(
        [](auto& r)
        {
            // Display.
            r.GetSet("DisplayStyle", &S::GetDisplayStyle, &S::SetDisplayStyle);
            r.GetSet("Opacity", &S::GetOpacity, &S::SetOpacity);
            r.GetSet("CoverageArea", &S::GetCoverageArea, &S::SetCoverageArea);
            r.GetSet("CoverageRegion", &S::GetCoverageRegion, &S::SetCoverageRegion);
            r.GetSet("MinVisibleSlope", &S::GetMinVisibleSlope, &S::SetMinVisibleSlope);
            r.GetSet("MaxVisibleSlope", &S::GetMaxVisibleSlope, &S::SetMaxVisibleSlope);
            r.GetSet("BorderColor", &S::GetBorderColor, &S::SetBorderColor);
            r.GetSet("BorderVisible", &S::GetBorderVisible, &S::SetBorderVisible);
            // Slopes and colours.
            r.Method("GetSlopeValue", &S::GetSlopeValue);
            r.Method("GetSlopeDirectionValue", &S::GetSlopeDirectionValue);
            r.Method("SetColorDictionary", &S::SetColorDictionary);
            r.Method("GetColorTable", &S::GetColorTable);
            r.Method("GetSlopValues", &S::GetDictionaryValues);
            // Building.
            r.Method("Build", &S::Build);
            r.Method("Clear", &S::Clear);
        });
}

VXSlopeMap::~VXSlopeMap() = default;

int VXSlopeMap::GetDisplayStyle() const
{
    return ReadEngine(0, [](const E& e) { return e.GetDisplayMode(); });
}

void VXSlopeMap::SetDisplayStyle(int style)
{
    WriteEngine([style](E& e) { e.SetDisplayMode(style); });
}

double VXSlopeMap::GetOpacity() const
{
    return ReadEngine(0.0, [](const E& e) { return e.GetOpacity(); });
}

void VXSlopeMap::SetOpacity(double opacity)
{
    WriteEngine([opacity](E& e) { e.SetOpacity(opacity); });
}

double VXSlopeMap::GetMinVisibleSlope() const
{
    return ReadEngine(0.0, [](const E& e) { return e.GetMinVisibleSlope(); });
}

void VXSlopeMap::SetMinVisibleSlope(double slope)
{
    WriteEngine([slope](E& e) { e.SetMinVisibleSlope(slope); });
}

double VXSlopeMap::GetMaxVisibleSlope() const
{
    return ReadEngine(0.0, [](const E& e) { return e.GetMaxVisibleSlope(); });
}

void VXSlopeMap::SetMaxVisibleSlope(double slope)
{
    WriteEngine([slope](E& e) { e.SetMaxVisibleSlope(slope); });
}

int VXSlopeMap::GetBorderColor() const
{
    return ReadEngine(0, [](const E& e) { return ColorToPacked(e.GetBorderColor()); });
}

void VXSlopeMap::SetBorderColor(ScriptColor color)
{
    WriteEngine([color](E& e) { e.SetBorderColor(PackedToColor(color)); });
}

bool VXSlopeMap::GetBorderVisible() const
{
    return ReadEngine(false, [](const E& e) { return e.IsBorderVisible(); });
}

void VXSlopeMap::SetBorderVisible(bool visible)
{
    WriteEngine([visible](E& e) { e.SetBorderVisible(visible); });
}

double VXSlopeMap::GetSlopeValue(const boost::shared_ptr<VXPoint3D>& point) const
{
    if (!point)
        return -1.0;
    return ReadEngine(-1.0, [&point](const E& e) { return e.GetSlopeValue(point->GetValue()); });
}

double VXSlopeMap::GetSlopeDirectionValue(const boost::shared_ptr<VXPoint3D>& point) const
{
    if (!point)
        return -1.0;
    return ReadEngine(-1.0, [&point](const E& e) { return e.GetSlopeDirValue(point->GetValue()); });
}
