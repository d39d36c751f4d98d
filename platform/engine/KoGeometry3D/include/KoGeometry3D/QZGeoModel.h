#pragma once

#include <KoGeometry3D/QZGeometry3D.h>

namespace QZR
{
/// The engine's model geometry (type 1201): a model placed in the scene at one point, its
/// position ((0, 0, 0) when new). The position is its only defining point; it is valid while
/// the position has no NaN coordinate.
class QZGeoModel : public QZGeometry3D
{
public:
    static constexpr int kType = 1201;

    QZGeoModel();
    QZGeoModel(const QZGeoModel& other);
    QZGeoModel& operator=(const QZGeoModel& other);
    ~QZGeoModel() override;

    int GetType() const override { return kType; }
    QZGeometry* Clone() const override { return new QZGeoModel(*this); }

    bool IsValid() const override;
    /// Makes the position NaN; the model is invalid afterwards.
    void Clear() override;
    void ForEachPoint3D(const std::function<void(const PLTX::PltxPoint3D&)>& visit) const override;
    void
    MapPoints3D(const std::function<PLTX::PltxPoint3D(const PLTX::PltxPoint3D&)>& map) override;

private:
    PLTX::PltxPoint3D m_position;
};

} // namespace QZR
