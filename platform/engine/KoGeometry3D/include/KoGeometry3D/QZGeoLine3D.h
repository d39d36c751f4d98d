#pragma once

#include <KoGeometry3D/QZGeoParts3D.h>

namespace QZR
{
/// The engine's 3D line (type 103): one or more sub-lines, each a run of 3D points. It is valid
/// when some sub-line has two points and no coordinate is NaN.
class QZGeoLine3D : public QZGeoParts3D
{
public:
    static constexpr int kType = 103;

    QZGeoLine3D();
    QZGeoLine3D(const QZGeoLine3D& other);
    QZGeoLine3D& operator=(const QZGeoLine3D& other);
    ~QZGeoLine3D() override;

    int GetType() const override { return kType; }
    QZGeometry* Clone() const override { return new QZGeoLine3D(*this); }

    /// The 3D length of all sub-lines.
    double GetLength3D() const { return SumOfLengths(false); }
    bool IsValid() const override { return HasValidPart(2); }
};

} // namespace QZR
