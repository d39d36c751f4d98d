#pragma once

#include <KoGeometry3D/QZGeoParts3D.h>

namespace QZR
{
/// The engine's 3D region (type 105): one or more rings, each a run of 3D points closed back to
/// its first point. It is valid when some ring has three points and no coordinate is NaN.
///
/// Its area is measured on x and y: a ring that lies inside an odd number of the other rings is
/// a hole and counts negative, every other ring positive.
class QZGeoRegion3D : public QZGeoParts3D
{
public:
    static constexpr int kType = 105;

    QZGeoRegion3D();
    QZGeoRegion3D(const QZGeoRegion3D& other);
    QZGeoRegion3D& operator=(const QZGeoRegion3D& other);
    ~QZGeoRegion3D() override;

    int GetType() const override { return kType; }
    QZGeometry* Clone() const override { return new QZGeoRegion3D(*this); }

    /// The 3D length of all rings, each closed.
    double GetLength3D() const { return SumOfLengths(true); }
    /// The plane area in square units; 0 without a ring of three points.
    double GetArea() const;
    bool IsValid() const override { return HasValidPart(3); }
};

} // namespace QZR
