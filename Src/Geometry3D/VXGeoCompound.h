#pragma once

#include "Geometry3D/ShapeOf.h"

#include <KoBase3D/QZBoundingBox.h>
#include <KoGeometry/QZGeoCompound.h>

/// A compound geometry of the page (type 1000) over an engine QZGeoCompound, which a new
/// wrapper makes and owns: an ordered list of part geometries kept inside the engine compound.
///
/// A geometry object given as a part is taken over: the compound holds its engine geometry and
/// the object becomes a view of it that keeps the compound alive; only an object that owns its
/// engine geometry can be given. "GetPart" makes a new view each call. The engine compound is a
/// plane geometry: its box and position are those of its parts taken together (plane parts at
/// height 0), and the other 3D names of VXGeometry3D give their failure values on it.
class VXGeoCompound : public ShapeOf<QZR::QZGeoCompound>
{
public:
    VXGeoCompound();

    /// "PartCount": the number of parts; 0 without an engine compound.

    /// Takes the part over; its index, or -1 when it cannot be taken.
    int AddPart(const boost::shared_ptr<VXGeometry>& part);
    /// A new view of the part; null for an index out of range or a part whose class has no
    /// wrapper.
    boost::shared_ptr<VXGeometry> GetPart(int index);
    /// The index of the part that is the very engine geometry of the object; -1 for none or
    /// null.
    int IndexOf(const boost::shared_ptr<VXGeometry>& part) const;
    /// Takes the part over before the index (0 to "PartCount"); false when it cannot be taken.
    bool InsertPart(int index, const boost::shared_ptr<VXGeometry>& part);
    /// Removes and deletes the part at the index; false out of range.
    bool RemovePart(int index);
    /// Takes the part over in place of the one at the index, which is deleted; false when it
    /// cannot be taken.
    bool SetPart(int index, const boost::shared_ptr<VXGeometry>& part);

    /// "IsEmpty": true without parts, as a new compound.
    bool IsEmpty() const override;

    /// A new box around the parts; a null box without parts.
    boost::shared_ptr<VXBoundingBox> GetBoundingBox() const override;
    /// A new point at the centre of the parts' box; (0, 0, 0) without parts.
    boost::shared_ptr<VXPoint3D> GetPosition() const override;
    /// Moves every part so that the centre of their box is at the point (plane parts keep
    /// height 0); without parts, or for null, nothing changes and the reason is logged.
    void SetPosition(const boost::shared_ptr<VXPoint3D>& position) override;

    /// "Adjust": tidies the parts: nested compounds give up their parts to this one; with true,
    /// parts without valid coordinates go as well.

private:
    /// The engine geometry of a part object that may be given to the compound; else null.
    QZR::QZGeometry* Takeable(const boost::shared_ptr<VXGeometry>& part) const;
    /// Makes the given part object a view of what the compound now holds.
    void TakeOver(const boost::shared_ptr<VXGeometry>& part);
    /// The box around the defining points of the parts.
    QZR::QZBoundingBox PartsBox() const;
};
