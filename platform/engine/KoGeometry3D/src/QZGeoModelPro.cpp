/*
 * A placed model whose single defining point is its position; the base edits move only that point.
 * A copy duplicates the node animation rather than sharing it.
 */
#include <KoBase3D/QZNodeAnimationInfo.h>
#include <KoGeometry3D/QZGeoModelPro.h>

namespace QZR
{
QZGeoModelPro::QZGeoModelPro() = default;

QZGeoModelPro::QZGeoModelPro(const QZGeoModelPro& other)
    : QZGeometry3D(other), m_position(other.m_position), m_node(other.m_node),
      m_filePath(other.m_filePath), m_spherePlaced(other.m_spherePlaced),
      m_nodeAnimation(other.m_nodeAnimation
                          ? std::make_unique<QZNodeAnimationInfo>(*other.m_nodeAnimation)
                          : nullptr)
{
}

QZGeoModelPro::~QZGeoModelPro() = default;

void QZGeoModelPro::ForEachPoint3D(const std::function<void(const PLTX::PltxPoint3D&)>& visit) const
{
    visit(m_position);
}

void QZGeoModelPro::MapPoints3D(
    const std::function<PLTX::PltxPoint3D(const PLTX::PltxPoint3D&)>& map)
{
    m_position = map(m_position);
}

void QZGeoModelPro::CreateNodeAnimation()
{
    // Made once on demand; later calls keep the existing animation.
    if (!m_nodeAnimation)
        m_nodeAnimation = std::make_unique<QZNodeAnimationInfo>();
}

} // namespace QZR
