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
    int GetDisplayStyle() const;
    void SetDisplayStyle(int style);
    /// "Interval": metres between contour lines.
    double GetInterval() const;
    void SetInterval(double interval);
    /// "ContourColor": a packed colour.
    int GetContourColor() const;
    void SetContourColor(ScriptColor color);
    /// "Opacity": 0 to 1, kept in single precision.
    double GetOpacity() const;
    void SetOpacity(double opacity);
    /// "MinVisibleAltitude", "MaxVisibleAltitude": metres.
    double GetMinVisibleAltitude() const;
    void SetMinVisibleAltitude(double altitude);
    double GetMaxVisibleAltitude() const;
    void SetMaxVisibleAltitude(double altitude);
    /// "BorderColor": a packed colour.
    int GetBorderColor() const;
    void SetBorderColor(ScriptColor color);
    /// "BorderVisible": whether the area's border is drawn.
    bool GetBorderVisible() const;
    void SetBorderVisible(bool visible);

protected:
    bool MakesSceneActive() const override { return false; }
    void ClearSecondStep(QZR::QZContourMap& engine) override { engine.SetBorderVisible(false); }
};
