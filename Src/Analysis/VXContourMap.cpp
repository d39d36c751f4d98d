/*
 * Registers the contour map's script properties and methods on the shared analysis base. Most of
 * them map straight onto engine getters and setters, with conversions for packed colours and
 * single precision. The file also supplies the check that Build uses to warn when nothing would be
 * drawn.
 */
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
            // "DisplayStyle": the engine's display mode number.
            r.GetSet("DisplayStyle", &S::Read<&E::GetDisplayMode>, &S::Write<&E::SetDisplayMode>);
            // "Interval": metres between contour lines.
            r.GetSet("Interval", &S::Read<&E::GetLinesInterval>, &S::Write<&E::SetLinesInterval>);
            // "ContourColor": a packed colour.
            r.GetSet("ContourColor",
                     &S::Read<&E::GetLinesColor, &ColorToPacked>,
                     &S::Write<&E::SetLinesColor, &PackedToColor>);
            // Both names set the same engine area: one from a rectangle's corners, the other from
            // a copy of any geometry.
            r.GetSet("CoverageArea", &S::GetCoverageArea, &S::SetCoverageArea);
            r.GetSet("CoverageRegion", &S::GetCoverageRegion, &S::SetCoverageRegion);
            // "Opacity": 0 to 1, kept in single precision.
            r.GetSet("Opacity",
                     &S::Read<&E::GetOpacity, &Converted<double, float>>,
                     &S::Write<&E::SetOpacity, &Converted<float, double>>);
            // "MinVisibleAltitude", "MaxVisibleAltitude": metres.
            r.GetSet("MinVisibleAltitude",
                     &S::Read<&E::GetMinVisibleAltitude>,
                     &S::Write<&E::SetMinVisibleAltitude>);
            r.GetSet("MaxVisibleAltitude",
                     &S::Read<&E::GetMaxVisibleAltitude>,
                     &S::Write<&E::SetMaxVisibleAltitude>);
            // "BorderColor": a packed colour.
            r.GetSet("BorderColor",
                     &S::Read<&E::GetBorderColor, &ColorToPacked>,
                     &S::Write<&E::SetBorderColor, &PackedToColor>);
            // Clear also turns the border off through ClearSecondStep, so after Clear this reads
            // false.
            r.GetSet(
                "BorderVisible", &S::Read<&E::IsBorderVisible>, &S::Write<&E::SetBorderVisible>);
            // Colours.
            r.Method("SetColorDictionary", &S::SetColorDictionary);
            r.Method("GetColorTable", &S::GetColorTable);
            // The base's dictionary values appear to the page under the contour-specific name.
            r.Method("GetContourValues", &S::GetDictionaryValues);
            // Building.
            r.Method("Build", &S::Build);
            r.Method("Clear", &S::Clear);
        });
}

VXContourMap::~VXContourMap() = default;

const char* VXContourMap::NothingToCompute(const QZR::QZContourMap& engine) const
{
    // Only the first failing check gives its reason, in this order: area, interval, then
    // altitudes.
    if (!engine.GetCoverageArea())
        return "the contour map has no coverage area; nothing is drawn";
    // The negated test also reports a NaN interval, because NaN > 0 is false.
    if (!(engine.GetLinesInterval() > 0))
        return "the contour interval is not above 0; no line is drawn";
    // Equal bounds pass, for example 100 and 100; a NaN bound fails the negated test and reports.
    if (!(engine.GetMinVisibleAltitude() <= engine.GetMaxVisibleAltitude()))
        return "the contour map's lowest altitude shown is above its highest; nothing is drawn";
    return nullptr;
}
