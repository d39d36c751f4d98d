#pragma once

#include "Geometry3D/ShapeOf.h"

class VXPoint3Ds;

/// What the 3D line and the 3D region share, over an engine line or region of class `Engine`:
/// parts (sub-lines or rings) that travel as point lists, always copied. Part indexes are
/// 0-based. Without an engine geometry numbers read 0, lists come back empty and every change
/// fails.
template <class Engine> class VXGeoParts3D : public ShapeOf<Engine>
{
public:
    /// "PartCount": the number of sub-lines or rings; 0 without an engine geometry.
    int GetPartCount() const;
    /// Appends a copy of the points as a new part; its index, or -1 for no points or a null
    /// list.
    int AddPart(const boost::shared_ptr<VXPoint3Ds>& points);
    /// A new list with a copy of the part's points; an empty list for an index out of range.
    boost::shared_ptr<VXPoint3Ds> GetPart(int index) const;
    /// The index of the first part with the same points in the same order; -1 for none, an
    /// empty list or null.
    int IndexOf(const boost::shared_ptr<VXPoint3Ds>& points) const;
    /// Puts a copy of the points before the index (0 to "PartCount"); false for an index out of
    /// range, no points or a null list.
    bool InsertPart(int index, const boost::shared_ptr<VXPoint3Ds>& points);
    /// Removes the part at the index; false out of range.
    bool RemovePart(int index);
    /// Replaces the part at the index with a copy of the points; false, with the parts as they
    /// were, for an index out of range, no points or a null list.
    bool SetPart(int index, const boost::shared_ptr<VXPoint3Ds>& points);

protected:
    VXGeoParts3D() = default;
};
