#pragma once

#include <KoGeometry3D/QZGeometry3D.h>

namespace QZR
{
/// The engine's 3D point (type 101): one position, (0, 0, 0) when new. Its bounds and box are
/// the point itself; cleared, its coordinates are NaN and it is invalid.
class QZGeoPoint3D : public QZGeometry3D
{
public:
    static constexpr int kType = 101;

    QZGeoPoint3D();
    QZGeoPoint3D(const QZGeoPoint3D& other);
    QZGeoPoint3D& operator=(const QZGeoPoint3D& other);
    ~QZGeoPoint3D() override;

    int GetType() const override { return kType; }
    QZGeometry* Clone() const override { return new QZGeoPoint3D(*this); }

    double GetX() const { return m_x; }
    void SetX(double x);
    double GetY() const { return m_y; }
    void SetY(double y);
    double GetZ() const { return m_z; }
    void SetZ(double z);

    /// True when x and y are numbers.
    bool IsValid() const override;
    /// True when the point lies within `tolerance` of this one.
    bool HitTest(const PLTX::PltxPoint2D& point, double tolerance) const override;
    void Clear() override;

    /// The point itself.
    PLTX::PltxPoint3D GetPosition() const override;
    /// Moves the point there, also when it was cleared.
    bool SetPosition(const PLTX::PltxPoint3D& position) override;
    void ForEachPoint3D(const std::function<void(const PLTX::PltxPoint3D&)>& visit) const override;
    void
    MapPoints3D(const std::function<PLTX::PltxPoint3D(const PLTX::PltxPoint3D&)>& map) override;

private:
    double m_x = 0;
    double m_y = 0;
    double m_z = 0;
};

} // namespace QZR
