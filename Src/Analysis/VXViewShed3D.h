#pragma once

#include "Analysis/VXAnalysis.h"

#include <KoRender/QZViewShed3D.h>

class VXPoint3D;

/// The page's 3D viewshed: what a viewer sees and what is hidden within a field of view out to
/// a distance. Every value lives in the engine analysis, in degrees and metres; without a live
/// analysis reads give 0 or null and writes do nothing.
class VXViewShed3D : public VXAnalysis<QZR::QZViewShed3D>
{
public:
    VXViewShed3D();
    ~VXViewShed3D() override;

    /// "ViewerPosition": a new point on every read; null changes nothing.
    boost::shared_ptr<VXPoint3D> GetViewerPosition() const;
    void SetViewerPosition(const boost::shared_ptr<VXPoint3D>& point);
    /// "Direction": the heading the viewer looks towards, in degrees clockwise from north.
    /// "Pitch": the angle the viewer looks up (positive) or down, in degrees.
    /// "HorizontalFov": the horizontal field of view, in degrees.
    /// "VerticalFov": the vertical field of view, in degrees.
    /// "Distance": how far the viewer sees, in metres.
    /// "Quality": the engine's analysis quality number.
    /// "SetDistDirByPoint": sets distance and direction towards the point; null changes nothing.
    void SetDistDirByPoint(const boost::shared_ptr<VXPoint3D>& point);
    /// "VisibleAreaColor": a packed colour.
    /// "HiddenAreaColor": a packed colour.
    /// "HintLineColor": a packed colour.
    /// "InViewport": the engine's viewport number; 0 without an analysis.

protected:
    const char* NothingToCompute(const QZR::QZViewShed3D& engine) const override;
};
