#pragma once

#include "Analysis/VXAnalysis.h"

#include <KoRender/QZSkyline.h>

class VXGeoRegion3D;
class VXGeometry;
class VXPoint3D;

namespace QZR
{
class QZLimitBody;
}

/// The page's skyline: from a viewer position, the highest terrain in every direction traced as
/// a 3D line, with limit bodies addressed by index from 0. Lines, regions and models handed out
/// are views of the engine's own objects that keep this skyline alive and read null once the
/// engine has deleted them. An index that names no limit body gives null, false or nothing, with
/// a log record; without a live analysis reads give 0 or null.
class VXSkyline : public VXAnalysis<QZR::QZSkyline>
{
public:
    VXSkyline();
    ~VXSkyline() override;

    /// "ViewerPosition": a new point on every read; null changes nothing.
    boost::shared_ptr<VXPoint3D> GetViewerPosition() const;
    void SetViewerPosition(const boost::shared_ptr<VXPoint3D>& point);
    /// "Quality": the analysis quality last set (the engine's default until then).
    int GetQuality() const;
    void SetQuality(int quality);
    /// "AddLimitBody": a new limit body over a copy of the region; its index, or -1 for null or
    /// a region without an engine geometry.
    int AddLimitBody(const boost::shared_ptr<VXGeoRegion3D>& region);
    /// "GetLimitRegion": a view of the limit body's region; null without one.
    boost::shared_ptr<VXGeometry> GetLimitRegion(int index) const;
    /// "RemoveLimitBody": false when the index names no limit body.
    bool RemoveLimitBody(int index);
    /// "GetLimitBodyCount": the number of limit bodies; 0 without a live analysis.
    /// "RemoveAllLimitBodies": removes every limit body.
    void RemoveAllLimitBodies();
    /// "SetLimitBody": gives the limit body a copy of the region; null or an index that names no
    /// limit body changes nothing.
    void SetLimitBody(int index, const boost::shared_ptr<VXGeoRegion3D>& region);
    /// "LocateToViewerPosition": moves the view to the viewer.
    void LocateToViewerPosition();
    /// "GetLimitModel": a view of the limit body's model; null without one.
    boost::shared_ptr<VXGeometry> GetLimitModel(int index) const;
    /// "GetSkyline": a view of the skyline line the engine traces now, one point per degree of
    /// direction; null without a live analysis. Its class is `VXGeoLine3D`.
    boost::shared_ptr<VXGeometry> GetSkyline();

    /// "Color": a packed colour.
    /// "Direction": degrees clockwise from north.
    /// "Pitch": degrees.
    /// "DisplayStyle": the engine's display mode number.
    /// "InViewport": the engine's viewport number; 0 without an analysis.
    /// "SetViewerVisible": shows or hides the viewer.

protected:
    void BuildStep(QZR::QZSkyline& engine) override { engine.SetViewerVisible(false); }
    void ClearFirstStep(QZR::QZSkyline& engine) override { engine.SetViewerVisible(false); }
    const char* NothingToCompute(const QZR::QZSkyline& engine) const override;

private:
    /// The limit body at the index; null, with a log record, when there is none.
    QZR::QZLimitBody* LimitBody(int index) const;

    // The engine offers no getter for the quality.
    int m_quality = QZR::QZSkyline::kDefaultQuality;
};
