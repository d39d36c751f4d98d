#pragma once

#include "Analysis/VXAnalysis.h"

#include <KoRender/QZShadowQueryPoints.h>

class VXGeometry;
class VXPoint;

/// The page's sunlight shadow query: the share of the time steps from a start to an end time in
/// which the sun is hidden, for the points of a query region a spacing apart. Times are the
/// engine's day numbers (days since 30 December 1899, local to the UTC offset). Without a live
/// analysis reads give 0 or null and writes do nothing.
class VXShadowQuery : public VXAnalysis<QZR::QZShadowQueryPoints>
{
public:
    VXShadowQuery();
    ~VXShadowQuery() override;

    /// "BaseUtcOffset": hours ahead of UTC; an offset whose negation does not fit 32 bits changes
    /// nothing.
    int GetBaseUtcOffset() const;
    void SetBaseUtcOffset(int hours);
    /// "StartTime", "EndTime": engine day numbers.
    double GetStartTime() const;
    void SetStartTime(double time);
    double GetEndTime() const;
    void SetEndTime(double time);
    /// "TimeInterval": whole minutes between time steps.
    int GetTimeInterval() const;
    void SetTimeInterval(int minutes);
    /// "QueryRegion": a new owning copy of the engine's region on every read (null without
    /// one); set gives the engine a copy, and null changes nothing.
    boost::shared_ptr<VXGeometry> GetQueryRegion() const;
    void SetQueryRegion(const boost::shared_ptr<VXGeometry>& region);
    /// "GetShadowRatio": the ratio (0 to 1) of the query point at column x and row y; -1 for
    /// null, without a region, or outside it.
    double GetShadowRatio(const boost::shared_ptr<VXPoint>& point) const;

    /// "Spacing": degrees between query points.
    /// "InViewport": the engine's viewport number; 0 without an analysis.

protected:
    void BuildStep(QZR::QZShadowQueryPoints& engine) override;
    const char* NothingToCompute(const QZR::QZShadowQueryPoints& engine) const override;
};
