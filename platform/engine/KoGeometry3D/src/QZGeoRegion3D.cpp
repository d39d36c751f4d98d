/*
 * Computes the plane area of a region from its rings. It takes each ring's shoelace area, ignoring
 * z, and gives it a sign from how many other rings enclose the ring's first vertex.
 */
#include <KoGeometry3D/QZGeoRegion3D.h>
#include <cmath>

namespace QZR
{
namespace
{
using Ring = PLTX::PltxArray<PLTX::PltxPoint3D>;

// The plane area of the ring, positive whichever way it runs.
double ringArea(const Ring& ring)
{
    const uint32_t n = ring.GetSize();
    double twice = 0;
    for (uint32_t i = 0; i < n; ++i)
    {
        const PLTX::PltxPoint3D& a = ring.ElementAt(i);
        // The modulo wraps the last point back to the first, so a ring need not repeat its start.
        const PLTX::PltxPoint3D& b = ring.ElementAt((i + 1) % n);
        // These shoelace terms sum to twice the signed area. For example, the unit square gives 2.
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

// True when (x, y) lies inside the ring (even-odd rule on the plane).
bool inside(const Ring& ring, double x, double y)
{
    bool in = false;
    const uint32_t n = ring.GetSize();
    // j trails i by one and starts at the last point, so each edge (j, i) is tested once.
    for (uint32_t i = 0, j = n - 1; i < n; j = i++)
    {
        const PLTX::PltxPoint3D& a = ring.ElementAt(i);
        const PLTX::PltxPoint3D& b = ring.ElementAt(j);
        // The division only happens when a.y and b.y lie on opposite sides of y, so a horizontal
        // edge never divides by zero.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}
} // namespace

QZGeoRegion3D::QZGeoRegion3D() = default;
QZGeoRegion3D::QZGeoRegion3D(const QZGeoRegion3D& other) = default;
QZGeoRegion3D& QZGeoRegion3D::operator=(const QZGeoRegion3D& other) = default;
QZGeoRegion3D::~QZGeoRegion3D() = default;

double QZGeoRegion3D::GetArea() const
{
    const auto& rings = Parts();
    double area = 0;
    for (size_t i = 0; i < rings.size(); ++i)
    {
        // Rings of fewer than three points add no area and are also skipped as containers below.
        if (rings[i].GetSize() < 3)
            continue;
        // Only the first vertex is probed, so each ring is taken to lie wholly inside or wholly
        // outside each other ring.
        const PLTX::PltxPoint3D& probe = rings[i].ElementAt(0);
        int around = 0;
        for (size_t j = 0; j < rings.size(); ++j)
        {
            if (j != i && rings[j].GetSize() >= 3 && inside(rings[j], probe.x, probe.y))
                ++around;
        }
        // Even nesting adds and odd nesting subtracts. A hole inside an outer ring is enclosed
        // once and is subtracted; an island inside that hole is enclosed twice and is added.
        area += (around % 2 == 0 ? 1 : -1) * ringArea(rings[i]);
    }
    return area;
}

} // namespace QZR
