/*
 * Exposes the engine slope map to script: display, coverage, visible slope range and border
 * settings, plus point queries for slope and slope direction. NothingToCompute refuses a build
 * without a coverage area or with an inverted slope range.
 */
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
            // "DisplayStyle": the engine's display mode number.
            r.GetSet("DisplayStyle", &S::Read<&E::GetDisplayMode>, &S::Write<&E::SetDisplayMode>);
            // Opacity, the slope bounds and BorderVisible map straight to engine getters and
            // setters without conversion; only BorderColor is packed.
            r.GetSet("Opacity", &S::Read<&E::GetOpacity>, &S::Write<&E::SetOpacity>);
            r.GetSet("CoverageArea", &S::GetCoverageArea, &S::SetCoverageArea);
            r.GetSet("CoverageRegion", &S::GetCoverageRegion, &S::SetCoverageRegion);
            r.GetSet("MinVisibleSlope",
                     &S::Read<&E::GetMinVisibleSlope>,
                     &S::Write<&E::SetMinVisibleSlope>);
            r.GetSet("MaxVisibleSlope",
                     &S::Read<&E::GetMaxVisibleSlope>,
                     &S::Write<&E::SetMaxVisibleSlope>);
            // "BorderColor": a packed colour.
            r.GetSet("BorderColor",
                     &S::Read<&E::GetBorderColor, &ColorToPacked>,
                     &S::Write<&E::SetBorderColor, &PackedToColor>);
            r.GetSet(
                "BorderVisible", &S::Read<&E::IsBorderVisible>, &S::Write<&E::SetBorderVisible>);
            // Slopes and colours.
            r.Method("GetSlopeValue", &S::GetSlopeValue);
            r.Method("GetSlopeDirectionValue", &S::GetSlopeDirectionValue);
            r.Method("SetColorDictionary", &S::SetColorDictionary);
            r.Method("GetColorTable", &S::GetColorTable);
            // The script name "GetSlopValues" is bound to GetDictionaryValues.
            r.Method("GetSlopValues", &S::GetDictionaryValues);
            // Building.
            r.Method("Build", &S::Build);
            r.Method("Clear", &S::Clear);
        });
}

VXSlopeMap::~VXSlopeMap() = default;

const char* VXSlopeMap::NothingToCompute(const QZR::QZSlopeMap& engine) const
{
    if (!engine.GetCoverageArea())
        return "the slope map has no coverage area; nothing is drawn";
    // Written as a negated <= so that a NaN bound also counts as inverted; min 30 with max 10 is
    // refused, while min 20 with max 20 is allowed.
    if (!(engine.GetMinVisibleSlope() <= engine.GetMaxVisibleSlope()))
        return "the slope map's smallest slope shown is above its largest; nothing is drawn";
    return nullptr;
}

double VXSlopeMap::GetSlopeValue(const boost::shared_ptr<VXPoint3D>& point) const
{
    // The null check comes before the lambda, which dereferences the point; -1 is also the
    // fallback handed to ReadEngine.
    if (!point)
        return -1.0;
    return ReadEngine(-1.0, [&point](const E& e) { return e.GetSlopeValue(point->GetValue()); });
}

double VXSlopeMap::GetSlopeDirectionValue(const boost::shared_ptr<VXPoint3D>& point) const
{
    if (!point)
        return -1.0;
    // Same pattern as GetSlopeValue, reading the engine's GetSlopeDirValue instead.
    return ReadEngine(-1.0, [&point](const E& e) { return e.GetSlopeDirValue(point->GetValue()); });
}
