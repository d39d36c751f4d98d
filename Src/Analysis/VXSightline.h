#pragma once

#include "Analysis/VXAnalysis.h"

#include <KoRender/QZSightline.h>

class VXPoint3D;
class VXSightlineResult;

/// The page's sightline: one viewer and target points addressed by index from 0, each found
/// visible or hidden by the terrain. An index outside the target list gives null or changes
/// nothing, with a log record; without a live analysis reads give 0 or null.
class VXSightline : public VXAnalysis<QZR::QZSightline>
{
public:
    VXSightline();
    ~VXSightline() override;

    /// "ViewerPosition": a new point on every read; null changes nothing.
    boost::shared_ptr<VXPoint3D> GetViewerPosition() const;
    void SetViewerPosition(const boost::shared_ptr<VXPoint3D>& point);
    /// "VisibleColor", "HiddenColor": packed colours.
    /// "TargetPointCount": the number of target points; 0 without a live analysis.
    /// "AddTargetPoint": the new target's index; -1 for null.
    int AddTargetPoint(const boost::shared_ptr<VXPoint3D>& point);
    /// "GetTargetPoint": a new point holding the target; null outside the list.
    boost::shared_ptr<VXPoint3D> GetTargetPoint(int index) const;
    /// "SetTargetPoint"; null or an index outside the list changes nothing.
    void SetTargetPoint(int index, const boost::shared_ptr<VXPoint3D>& point);
    /// "RemoveTargetPoint"; an index outside the list changes nothing.
    void RemoveTargetPoint(int index);
    /// "RemoveAllTargetPoints": removes every target point.
    void RemoveAllTargetPoints();
    /// "GetSightlineResult": the sight to the target now; null outside the list.
    boost::shared_ptr<VXSightlineResult> GetSightlineResult(int index) const;

    /// "InViewport": the engine's viewport number; 0 without an analysis.

protected:
    const char* NothingToCompute(const QZR::QZSightline& engine) const override;
    void ClearSecondStep(QZR::QZSightline& engine) override;

private:
    /// True for an index of the target list; logs the others.
    bool IsTargetIndex(const QZR::QZSightline& engine, int index) const;
};
