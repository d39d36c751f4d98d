#include <KoGeometry3D/QZGeoModel.h>
#include <cmath>
#include <limits>

namespace QZR
{
QZGeoModel::QZGeoModel() = default;
QZGeoModel::QZGeoModel(const QZGeoModel& other) = default;
QZGeoModel& QZGeoModel::operator=(const QZGeoModel& other) = default;
QZGeoModel::~QZGeoModel() = default;

bool QZGeoModel::IsValid() const
{
    return !std::isnan(m_position.x) && !std::isnan(m_position.y) && !std::isnan(m_position.z);
}

void QZGeoModel::Clear()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    m_position = PLTX::PltxPoint3D(nan, nan, nan);
    SetBoundsDirty(true);
}

void QZGeoModel::ForEachPoint3D(const std::function<void(const PLTX::PltxPoint3D&)>& visit) const
{
    visit(m_position);
}

void QZGeoModel::MapPoints3D(const std::function<PLTX::PltxPoint3D(const PLTX::PltxPoint3D&)>& map)
{
    m_position = map(m_position);
}

} // namespace QZR
