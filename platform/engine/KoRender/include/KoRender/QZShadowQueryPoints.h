#pragma once

#include <KoBase/PltxPoint.h>
#include <KoBase/PltxTime.h>
#include <KoRender/PltxColorDictTable.h>
#include <KoRender/QZAnalysis3D.h>
#include <KoRender/QZSunLight.h>
#include <memory>

namespace QZR
{
class QZGeometry;

/// Sunlight shadow over the points of a query region: the points lie `spacing` apart (degrees)
/// from the region's top left corner, addressed by column and row from 0. A point's shadow
/// ratio is the share of the instants start, start + interval, start + 2 intervals... up to
/// the end time (included when it falls on one of them) in which the sun is below the horizon or
/// hidden by the terrain. Times are the engine's (days since 30 December 1899), local to the time
/// zone. Made with a spacing of 0.001 degrees, no region, both times 0 and an interval of 60
/// minutes.
class QZShadowQueryPoints : public QZAnalysis3D
{
public:
    /// How far towards the sun the terrain is searched, in metres, and in how many steps.
    static constexpr double kRange = 10000.0;
    static constexpr int kSteps = 400;
    /// Time steps taken at most; the rest of a longer span is left out.
    static constexpr int kMaxSteps = 10000;

    QZShadowQueryPoints();
    ~QZShadowQueryPoints() override;

    double GetSpacing() const { return m_spacing; }
    void SetSpacing(double spacing) { m_spacing = spacing; }
    _TimeZoneInfo GetTimeZone() const { return m_timeZone; }
    void SetTimeZone(_TimeZoneInfo timeZone) { m_timeZone = timeZone; }
    PLTX::PltxTime GetStartTime() const { return m_start; }
    void SetStartTime(PLTX::PltxTime time) { m_start = time; }
    PLTX::PltxTime GetEndTime() const { return m_end; }
    void SetEndTime(PLTX::PltxTime time) { m_end = time; }
    PLTX::PltxTimeSpan GetTimeInterval() const { return m_interval; }
    void SetTimeInterval(PLTX::PltxTimeSpan interval) { m_interval = interval; }

    /// The query region; null when none was set.
    QZGeometry* GetQueryRegion() const { return m_region.get(); }
    /// Takes the region over (null changes nothing), deleting the old one.
    void SetQueryRegion(QZGeometry* region);

    const PLTX::PltxColorDictTable& GetColorDictTable() const { return m_colors; }
    void SetColorDictTable(const PLTX::PltxColorDictTable& colors) { m_colors = colors; }

    /// The shadow ratio (0 to 1) of the query point at column `point.x` and row `point.y`,
    /// whose place it writes into `place`; -1, with `place` unchanged, without a region, with a
    /// spacing that is not above 0, an end time before the start time, or a point outside the
    /// region's bounds.
    double GetShadowRatio(const PLTX::PltxPoint& point, PLTX::PltxPoint3D& place) const;

    /// The sun's elevation and azimuth (degrees; azimuth clockwise from north) at a place
    /// (degrees) at a UTC time (days since 30 December 1899).
    static void SunPosition(
        double longitude, double latitude, double utcTime, double& elevation, double& azimuth);

private:
    bool IsHidden(const PLTX::PltxPoint3D& place, double elevation, double azimuth) const;

    double m_spacing = 0.001;
    _TimeZoneInfo m_timeZone;
    PLTX::PltxTime m_start;
    PLTX::PltxTime m_end;
    PLTX::PltxTimeSpan m_interval{0, 1, 0, 0};
    std::unique_ptr<QZGeometry> m_region;
    PLTX::PltxColorDictTable m_colors;
};

} // namespace QZR
