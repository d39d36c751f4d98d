#pragma once

#include "Analysis/VXAnalysis.h"

#include <KoRender/QZSlopeMap.h>

class VXPoint3D;

/// The page's slope map: the terrain shaded by slope (degrees) over a coverage area, answering
/// the slope and slope direction at a point. Its "Build" leaves the active scene as it is.
/// Without a live analysis reads give 0, false or null and writes do nothing.
class VXSlopeMap : public VXAnalysis<QZR::QZSlopeMap>
{
public:
    VXSlopeMap();
    ~VXSlopeMap() override;

    /// "DisplayStyle": the engine's display mode number.
    /// "Opacity": the slope map's opacity, 0 to 1.
    /// "MinVisibleSlope": the smallest slope drawn, in degrees (0 flat to 90).
    /// "MaxVisibleSlope": the largest slope drawn, in degrees (0 flat to 90).
    /// "BorderColor": a packed colour.
    /// "BorderVisible": whether the area's border is drawn.
    /// "GetSlopeValue": the slope at the point in degrees; -1 for null.
    double GetSlopeValue(const boost::shared_ptr<VXPoint3D>& point) const;
    /// "GetSlopeDirectionValue": the direction the terrain falls towards, degrees clockwise from
    /// north; -1 where it is flat and for null.
    double GetSlopeDirectionValue(const boost::shared_ptr<VXPoint3D>& point) const;

protected:
    bool MakesSceneActive() const override { return false; }
    const char* NothingToCompute(const QZR::QZSlopeMap& engine) const override;
    void ClearSecondStep(QZR::QZSlopeMap& engine) override { engine.SetBorderVisible(false); }
};
