#pragma once

#include <KoGeometry/QZGeometry.h>
#include <vector>

namespace QZR
{
/// The engine's compound geometry (type 1000): an ordered list of part geometries of any class.
///
/// A part given with the flag true is taken over: the compound deletes it when the part is
/// removed with the flag true, replaced, cleared or when the compound goes. A part given with
/// the flag false is only shown and never deleted. The compound refuses a part it already holds
/// and a geometry that holds the compound itself, so no part is held twice and no compound
/// holds itself. A copy copies every part. Its bounds cover those of its valid parts; parts
/// edited from outside leave them as they were until `SetBoundsDirty`(true).
class QZGeoCompound : public QZGeometry
{
public:
    static constexpr int kType = 1000;

    QZGeoCompound();
    QZGeoCompound(const QZGeoCompound& other);
    QZGeoCompound& operator=(const QZGeoCompound& other);
    ~QZGeoCompound() override;

    int GetType() const override { return kType; }
    QZGeometry* Clone() const override { return new QZGeoCompound(*this); }

    /// Number of parts.
    int GetSubCount() const { return static_cast<int>(m_parts.size()); }
    /// The part at the index; null out of range. The compound keeps it.
    QZGeometry* GetGeometry(int index) const;
    /// Appends the part (taken over when `owned`); false for null or a refused part.
    bool AddCompound(QZGeometry* geometry, bool owned);
    /// Puts the part, taken over, before the index (0 to the part count); false for null, an
    /// index out of range or a refused part.
    bool InsertCompound(int index, QZGeometry* geometry);
    /// Puts the part, taken over, in place of the one at the index, which is deleted when the
    /// compound owns it; false for null, an index out of range or a refused part.
    bool SetCompound(int index, QZGeometry* geometry);
    /// Takes the part at the index out; with `deletePart` it is deleted when the compound owns
    /// it. False for an index out of range.
    bool RemoveGeometry(int index, bool deletePart);
    /// Tidies the list: owned parts that are compounds hand their parts to this one in their
    /// place, at any depth, and go; with `removeInvalid`, parts without valid coordinates are
    /// removed and deleted when owned.
    void Adjust(bool removeInvalid);

    /// True when the compound has at least one part and every part is valid.
    bool IsValid() const override;
    /// True when the point hits one of the parts.
    bool HitTest(const PLTX::PltxPoint2D& point, double tolerance) const override;
    /// Removes every part.
    void Clear() override;
    bool HoldsGeometry(const QZGeometry* geometry) const override;
    void MapPoints(const std::function<PLTX::PltxPoint2D(const PLTX::PltxPoint2D&)>& map) override;

protected:
    PLTX::PltxRect2D ComputeBounds() const override;

private:
    struct Part
    {
        QZGeometry* geometry;
        bool owned;
    };

    bool Accepts(const QZGeometry* geometry) const;
    static void Release(const Part& part);
    void CopyParts(const QZGeoCompound& other);
    void ReleaseAll();

    std::vector<Part> m_parts;
};

} // namespace QZR
