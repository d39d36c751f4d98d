#pragma once

#include "Analysis/VXAnalysis.h"

#include <KoRender/QZContourMap.h>

/// The page's contour map: contour lines of the terrain every interval (metres) between two
/// altitudes over a coverage area, coloured by a dictionary keyed by contour value. Its "Build"
/// leaves the active scene as it is. Without a live analysis reads give 0 or false and writes do
/// nothing.
class VXContourMap : public VXAnalysis<QZR::QZContourMap>
{
public:
    VXContourMap();
    ~VXContourMap() override;

    /// "DisplayStyle": the engine's display mode number.
    /// "Interval": metres between contour lines.
    /// "ContourColor": a packed colour.
    /// "Opacity": 0 to 1, kept in single precision.
    /// "MinVisibleAltitude", "MaxVisibleAltitude": metres.
    /// "BorderColor": a packed colour.
    /// "BorderVisible": whether the area's border is drawn.
protected:
    bool MakesSceneActive() const override { return false; }
    const char* NothingToCompute(const QZR::QZContourMap& engine) const override;
    void ClearSecondStep(QZR::QZContourMap& engine) override { engine.SetBorderVisible(false); }
};
