/*
 * Builds a skyline around the viewer: for each compass direction it finds the terrain point seen
 * highest above the viewer's eye line within a fixed range, and joins those points into a 3D line
 * the object keeps. It also holds the limit bodies, each entered in its skyline's list as it is
 * made and addressed by its index in that list.
 */
#include <KoGeometry/QZGeometry.h>
#include <KoGeometry3D/QZGeoLine3D.h>
#include <KoGeometry3D/QZGeoModel.h>
#include <KoRender/QZLimitBody.h>
#include <KoRender/QZSkyline.h>
#include <cmath>
#include <vector>

namespace QZR
{
QZLimitBody::QZLimitBody(QZSkyline* skyline) : m_model(std::make_unique<QZGeoModel>())
{
    // The body enters the skyline's list the moment it is made; `skyline` must not be null.
    skyline->m_bodies.emplace_back(this);
}

QZLimitBody::~QZLimitBody() = default;

void QZLimitBody::SetGeoRegion(QZGeometry* region)
{
    // The body takes `region` over, releasing any region it held before.
    m_region.reset(region);
}

QZSkyline::QZSkyline() : QZAnalysis3D("Skyline") {}

QZSkyline::~QZSkyline() = default;

QZLimitBody* QZSkyline::GetLimitBody(uint16_t index) const
{
    return index < m_bodies.size() ? m_bodies[index].get() : nullptr;
}

bool QZSkyline::RemoveLimitBody(int index)
{
    if (index < 0 || index >= GetLimitBodyCount())
        return false;
    m_bodies.erase(m_bodies.begin() + index);
    return true;
}

void QZSkyline::RemoveAllLimitBodies()
{
    m_bodies.clear();
}

bool QZSkyline::SetLimitBody(int index, QZGeometry* region)
{
    // Wrapped at once so the region is also released on every failing return; only a null region
    // or a bad index fails.
    std::unique_ptr<QZGeometry> taken(region);
    if (!taken || index < 0 || index >= GetLimitBodyCount())
        return false;
    m_bodies[static_cast<std::size_t>(index)]->SetGeoRegion(taken.release());
    return true;
}

QZGeoLine3D* QZSkyline::GetSkyline()
{
    std::vector<PLTX::PltxPoint3D> points;
    points.reserve(kDirections);
    const QZTerrainSnapshot terrain = TakeTerrainSnapshot();
    for (int direction = 0; direction < kDirections; ++direction)
    {
        // Each direction index is one degree of bearing, clockwise from north: 90 points due east,
        // because sin gives the eastward part.
        const double bearing = direction * 0.017453292519943295;
        double best = -HUGE_VAL;
        PLTX::PltxPoint3D bestPoint;
        for (int step = 1; step <= kSteps; ++step)
        {
            // Samples are evenly spaced out to kRange; with a kRange of 1000 and a kSteps of 10,
            // step 3 lies 300 m out.
            const double distance = kRange * step / kSteps;
            PLTX::PltxPoint3D at =
                MoveMetres(m_viewer, distance * std::sin(bearing), distance * std::cos(bearing));
            at.z = terrain.HeightAt(at.x, at.y);
            // The elevation angle of this ground point as seen from the viewer; the highest one in
            // this direction becomes the skyline point.
            const double angle = std::atan2(at.z - m_viewer.z, distance);
            // Ties go to the farther point, so flat ground ends the line at the range.
            if (angle >= best)
            {
                best = angle;
                bestPoint = at;
            }
        }
        points.push_back(bestPoint);
    }
    if (!m_line)
        m_line = std::make_unique<QZGeoLine3D>();
    // The same line object is refilled on every call, so the pointer returned stays owned by the
    // skyline, and its points change at the next call.
    m_line->Clear();
    m_line->AddSub(points.data(), static_cast<int>(points.size()));
    return m_line.get();
}

} // namespace QZR
