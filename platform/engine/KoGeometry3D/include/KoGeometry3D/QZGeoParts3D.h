#pragma once

#include <KoBase/PltxArray.h>
#include <KoGeometry3D/QZGeometry3D.h>
#include <vector>

namespace QZR
{
/// The part list that the 3D line and the 3D region share: parts (sub-lines or rings), each an
/// ordered list of 3D points, kept in order. The geometry copies the points it is given; a copy
/// of the geometry copies every part.
class QZGeoParts3D : public QZGeometry3D
{
public:
    QZGeoParts3D();
    QZGeoParts3D(const QZGeoParts3D& other);
    QZGeoParts3D& operator=(const QZGeoParts3D& other);
    ~QZGeoParts3D() override;

    /// Appends a part of `count` points starting at `points`; false for no points.
    bool AddSub(const PLTX::PltxPoint3D* points, int count);
    /// Puts a part before the index (0 to the part count, which appends); false for an index
    /// out of range or no points.
    bool InsertSub(int index, const PLTX::PltxPoint3D* points, int count);
    /// Removes the part at the index; false out of range.
    bool DelSub(int index);
    /// Number of parts.
    int GetSubCount() const { return static_cast<int>(m_parts.size()); }
    /// Number of points of the part at the index; 0 out of range.
    int GetSubPntCount(int index) const;
    /// The first point of the part at the index, the others following it; null out of range.
    const PLTX::PltxPoint3D* GetPoints(int index) const;
    /// Number of points of all parts.
    int GetPointCount() const;

    /// Removes every part.
    void Clear() override;
    void ForEachPoint3D(const std::function<void(const PLTX::PltxPoint3D&)>& visit) const override;
    void
    MapPoints3D(const std::function<PLTX::PltxPoint3D(const PLTX::PltxPoint3D&)>& map) override;

protected:
    /// True when some part has at least `minimum` points and no point has a NaN coordinate.
    bool HasValidPart(int minimum) const;
    /// The 3D length of all parts; with `closed`, each part's last point is joined back to its
    /// first.
    double SumOfLengths(bool closed) const;
    const std::vector<PLTX::PltxArray<PLTX::PltxPoint3D>>& Parts() const { return m_parts; }

private:
    std::vector<PLTX::PltxArray<PLTX::PltxPoint3D>> m_parts;
};

} // namespace QZR
