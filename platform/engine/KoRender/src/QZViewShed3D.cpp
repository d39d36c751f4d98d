/*
 * Sets a viewshed's reach and heading from a chosen point.
 */
#include <KoRender/QZViewShed3D.h>
#include <cmath>

namespace QZR
{
QZViewShed3D::QZViewShed3D() : QZAnalysis3D("ViewShed3D") {}

QZViewShed3D::~QZViewShed3D() = default;

void QZViewShed3D::SetDistDirByPoint(const PLTX::PltxPoint3D& point)
{
    double east = 0.0;
    double north = 0.0;
    OffsetMetres(m_viewer, point, east, north);
    const double up = point.z - m_viewer.z;
    // Straight-line distance from the viewer, height difference included.
    m_distance = std::sqrt(east * east + north * north + up * up);
    const double bearing = std::atan2(east, north) * 57.29577951308232;
    // A compass bearing clockwise from north in [0, 360): a point 100 m due east at the same
    // height gives distance 100 and direction 90.
    m_direction = bearing < 0 ? bearing + 360.0 : bearing;
}

} // namespace QZR
