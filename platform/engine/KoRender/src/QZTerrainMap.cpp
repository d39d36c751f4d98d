/*
 * Base of the terrain maps, holding their coverage areas.
 */
#include <KoGeometry/QZGeometry.h>
#include <KoRender/QZTerrainMap.h>

namespace QZR
{
QZTerrainMap::QZTerrainMap(const char* kind) : QZAnalysis3D(kind) {}

QZTerrainMap::~QZTerrainMap() = default;

QZGeometry* QZTerrainMap::GetCoverageArea() const
{
    return m_areas.empty() ? nullptr : m_areas.back().get();
}

void QZTerrainMap::SetCoverageArea(QZGeometry* area)
{
    // Every area given is kept and owned, though only the latest is returned; null is ignored.
    if (area)
        m_areas.emplace_back(area);
}

} // namespace QZR
