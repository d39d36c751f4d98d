#include "Analysis/VXContourMap.h"

#include "Conversions.h"
#include "Geometry/VXGeometry.h"
#include "Geometry/VXRectangle2D.h"

using namespace AnalysisFrame;
using E = QZR::QZContourMap;

VXContourMap::VXContourMap()
{
    using S = VXContourMap;
    registerClassMembers<S>(
        [](auto& r)
        {
            // Display.
            r.GetSet("DisplayStyle", &S::GetDisplayStyle, &S::SetDisplayStyle);
            r.GetSet("Interval", &S::GetInterval, &S::SetInterval);
            r.GetSet("ContourColor", &S::GetContourColor, &S::SetContourColor);
            r.GetSet("CoverageArea", &S::GetCoverageArea, &S::SetCoverageArea);
            r.GetSet("CoverageRegion", &S::GetCoverageRegion, &S::SetCoverageRegion);
            r.GetSet("Opacity", &S::GetOpacity, &S::SetOpacity);
            r.GetSet("MinVisibleAltitude", &S::GetMinVisibleAltitude, &S::SetMinVisibleAltitude);
            r.GetSet("MaxVisibleAltitude", &S::GetMaxVisibleAltitude, &S::SetMaxVisibleAltitude);
            r.GetSet("BorderColor", &S::GetBorderColor, &S::SetBorderColor);
            r.GetSet("BorderVisible", &S::GetBorderVisible, &S::SetBorderVisible);
            // Colours.
            r.Method("SetColorDictionary", &S::SetColorDictionary);
            r.Method("GetColorTable", &S::GetColorTable);
            r.Method("GetContourValues", &S::GetDictionaryValues);
            // Building.
            r.Method("Build", &S::Build);
            r.Method("Clear", &S::Clear);
        });
}

VXContourMap::~VXContourMap() = default;

int VXContourMap::GetDisplayStyle() const
{
    return ReadEngine(0, [](const E& e) { return e.GetDisplayMode(); });
}

void VXContourMap::SetDisplayStyle(int style)
{
    WriteEngine([style](E& e) { e.SetDisplayMode(style); });
}

double VXContourMap::GetInterval() const
{
    return ReadEngine(0.0, [](const E& e) { return e.GetLinesInterval(); });
}

void VXContourMap::SetInterval(double interval)
{
    WriteEngine([interval](E& e) { e.SetLinesInterval(interval); });
}

int VXContourMap::GetContourColor() const
{
    return ReadEngine(0, [](const E& e) { return ColorToPacked(e.GetLinesColor()); });
}

void VXContourMap::SetContourColor(ScriptColor color)
{
    WriteEngine([color](E& e) { e.SetLinesColor(PackedToColor(color)); });
}

double VXContourMap::GetOpacity() const
{
    return ReadEngine(0.0, [](const E& e) { return e.GetOpacity(); });
}

void VXContourMap::SetOpacity(double opacity)
{
    WriteEngine([opacity](E& e) { e.SetOpacity(static_cast<float>(opacity)); });
}

double VXContourMap::GetMinVisibleAltitude() const
{
    return ReadEngine(0.0, [](const E& e) { return e.GetMinVisibleAltitude(); });
}

void VXContourMap::SetMinVisibleAltitude(double altitude)
{
    WriteEngine([altitude](E& e) { e.SetMinVisibleAltitude(altitude); });
}

double VXContourMap::GetMaxVisibleAltitude() const
{
    return ReadEngine(0.0, [](const E& e) { return e.GetMaxVisibleAltitude(); });
}

void VXContourMap::SetMaxVisibleAltitude(double altitude)
{
    WriteEngine([altitude](E& e) { e.SetMaxVisibleAltitude(altitude); });
}

int VXContourMap::GetBorderColor() const
{
    return ReadEngine(0, [](const E& e) { return ColorToPacked(e.GetBorderColor()); });
}

void VXContourMap::SetBorderColor(ScriptColor color)
{
    WriteEngine([color](E& e) { e.SetBorderColor(PackedToColor(color)); });
}

bool VXContourMap::GetBorderVisible() const
{
    return ReadEngine(false, [](const E& e) { return e.IsBorderVisible(); });
}

void VXContourMap::SetBorderVisible(bool visible)
{
    WriteEngine([visible](E& e) { e.SetBorderVisible(visible); });
}
