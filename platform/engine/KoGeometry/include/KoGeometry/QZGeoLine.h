#pragma once

#include <KoBase/PltxArray.h>
#include <KoGeometry/QZGeometry.h>

namespace QZR
{
/// The engine's plane line (type 3): one run of plane points. Valid with two points or more.
class QZGeoLine : public QZGeometry
{
public:
    static constexpr int kType = 3;

    QZGeoLine() = default;
    /// A line through `count` points starting at `points`.
    QZGeoLine(const PLTX::PltxPoint2D* points, int count);

    int GetType() const override { return kType; }
    QZGeometry* Clone() const override { return new QZGeoLine(*this); }
    bool IsValid() const override { return m_points.GetSize() >= 2; }
    void Clear() override;
    void MapPoints(const std::function<PLTX::PltxPoint2D(const PLTX::PltxPoint2D&)>& map) override;

    /// The first point of the line (the only part, index 0), the others following it; null for
    /// another index or no points.
    const PLTX::PltxPoint2D* GetPoints(int index) const;
    int GetPointCount() const { return static_cast<int>(m_points.GetSize()); }

protected:
    PLTX::PltxRect2D ComputeBounds() const override;

private:
    PLTX::PltxArray<PLTX::PltxPoint2D> m_points;
};

} // namespace QZR
