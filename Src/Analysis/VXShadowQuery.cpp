/*
 * Exposes the engine's shadow-query points to the page: a query area sampled at a spacing, over a
 * time window stepped by an interval, with a colour dictionary over shadow ratios and a ratio read
 * for single points. Times pass as doubles wrapped in engine time values, the interval as whole
 * minutes and the UTC offset as the negated engine bias. Reads give a fixed fallback value once
 * the engine analysis has gone. Build marks the engine uninitialized before the base lists it.
 */
#include "Analysis/VXShadowQuery.h"

#include "Geometry/GeometryClasses.h"
#include "Geometry/VXGeometry.h"
#include "Geometry/VXPoint.h"

#include <KoToolkit/QZLogFile.h>
#include <limits>

using namespace AnalysisFrame;
using E = QZR::QZShadowQueryPoints;

VXShadowQuery::VXShadowQuery()
{
    using S = VXShadowQuery;
    registerClassMembers<S>(
        [](auto& r)
        {
            // Points and times.
            // "Spacing": degrees between query points.
            r.GetSet("Spacing", &S::Read<&E::GetSpacing>, &S::Write<&E::SetSpacing>);
            r.GetSet("BaseUtcOffset", &S::GetBaseUtcOffset, &S::SetBaseUtcOffset);
            r.GetSet("StartTime", &S::GetStartTime, &S::SetStartTime);
            r.GetSet("EndTime", &S::GetEndTime, &S::SetEndTime);
            r.GetSet("TimeInterval", &S::GetTimeInterval, &S::SetTimeInterval);
            r.GetSet("QueryRegion", &S::GetQueryRegion, &S::SetQueryRegion);
            r.GetSet("InViewport", &S::Read<&E::GetInViewport>, &S::Write<&E::SetInViewport>);
            // Colours and ratios.
            r.Method("SetColorDictionary", &S::SetColorDictionary);
            r.Method("GetColorTable", &S::GetColorTable);
            r.Method("GetRatioValues", &S::GetDictionaryValues);
            r.Method("GetShadowRatio", &S::GetShadowRatio);
            // Building.
            r.Method("Build", &S::Build);
            r.Method("Clear", &S::Clear);
        });
}

VXShadowQuery::~VXShadowQuery() = default;

void VXShadowQuery::BuildStep(QZR::QZShadowQueryPoints& engine)
{
    engine.SetInitialized(false);
}

const char* VXShadowQuery::NothingToCompute(const QZR::QZShadowQueryPoints& engine) const
{
    // Only the first failing check gives its reason; the negated tests also report a NaN spacing,
    // and an end equal to the start passes.
    if (!engine.GetQueryRegion())
        return "the shadow query has no query area; nothing is computed";
    if (!(engine.GetSpacing() > 0))
        return "the shadow query's spacing is not above 0; nothing is computed";
    if (!(engine.GetEndTime().GetTime() >= engine.GetStartTime().GetTime()))
        return "the shadow query ends before it starts; nothing is computed";
    return nullptr;
}

int VXShadowQuery::GetBaseUtcOffset() const
{
    // The bias is widened before negation so that the minus sign cannot overflow; a stored nBias
    // of -8 reads back as 8.
    return ReadEngine(0, [](const E& e) { return -static_cast<int64_t>(e.GetTimeZone().nBias); });
}

void VXShadowQuery::SetBaseUtcOffset(int hours)
{
    // Negating INT_MIN would overflow int, so that one value is refused with a log record; an
    // offset of 8 stores nBias -8.
    if (hours == std::numeric_limits<int>::min())
    {
        QZ_LOG(400, PLTX::PltxUnicodeString("BaseUtcOffset: the offset is out of range"));
        return;
    }
    QZR::_TimeZoneInfo zone;
    zone.nBias = -hours;
    WriteEngine([zone](E& e) { e.SetTimeZone(zone); });
}

double VXShadowQuery::GetStartTime() const
{
    return ReadEngine(0.0, [](const E& e) { return e.GetStartTime().GetTime(); });
}

void VXShadowQuery::SetStartTime(double time)
{
    WriteEngine([time](E& e) { e.SetStartTime(PLTX::PltxTime(time)); });
}

double VXShadowQuery::GetEndTime() const
{
    return ReadEngine(0.0, [](const E& e) { return e.GetEndTime().GetTime(); });
}

void VXShadowQuery::SetEndTime(double time)
{
    WriteEngine([time](E& e) { e.SetEndTime(PLTX::PltxTime(time)); });
}

int VXShadowQuery::GetTimeInterval() const
{
    // The span is read as total minutes, so setting 90 reads back as 90.
    return ReadEngine(0, [](const E& e) { return e.GetTimeInterval().GetTotalMinutes(); });
}

void VXShadowQuery::SetTimeInterval(int minutes)
{
    WriteEngine([minutes](E& e) { e.SetTimeInterval(PLTX::PltxTimeSpan(0, 0, minutes, 0)); });
}

boost::shared_ptr<VXGeometry> VXShadowQuery::GetQueryRegion() const
{
    const E* e = GetEngine();
    // The page gets a clone of the wrapped area rather than a view, unlike CoverageRegion, so no
    // holder is needed; the result is null without an area or without a wrapper class for it.
    boost::shared_ptr<VXGeometry> view = e ? WrapGeometry(e->GetQueryRegion()) : nullptr;
    return view ? view->Clone() : nullptr;
}

void VXShadowQuery::SetQueryRegion(const boost::shared_ptr<VXGeometry>& region)
{
    // A null region returns quietly here, before CopyOf would log its missing geometry.
    if (!region)
        return;
    QZR::QZGeometry* copy = CopyOf(region);
    E* e = GetEngine();
    if (copy && e)
        e->SetQueryRegion(copy);
    else
        Discard(copy);
}

double VXShadowQuery::GetShadowRatio(const boost::shared_ptr<VXPoint>& point) const
{
    // -1 is the failure value, both for a null point and for a gone analysis.
    if (!point)
        return -1.0;
    return ReadEngine(-1.0,
                      [&point](const E& e)
                      {
                          PLTX::PltxPoint3D place;
                          // The place the engine fills in is dropped; only the ratio is returned.
                          return e.GetShadowRatio(point->GetValue(), place);
                      });
}
