#pragma once

#include <KoBase/PltxArray.h>
#include <KoElement/PltxElement.h>

namespace PLTX
{
/// Shared body of the lines and regions: a point array and, beside it, the number of points of
/// each part.
///
/// `Derived` is the element class itself, so that `Make` from an element takes only an element
/// of that class; `TPoint` is the point type. Neither array is checked against the other.
template <class Derived, class TPoint> class PltxElemPartsT : public PltxElement
{
public:
    /// Replaces the points and the counts by the given arrays, grow steps included; an
    /// argument that is the element's own member leaves that member as it is. Always true.
    bool Make(const PltxArray<TPoint>& newPoints, const PltxArray<int>& newCounts)
    {
        points = newPoints;
        counts = newCounts;
        return true;
    }

    /// Copies the other element's points and counts; tag, style and bounds stay. False and no
    /// change when other is null.
    bool Make(const Derived* other) { return other ? Make(other->points, other->counts) : false; }

    /// The points of all parts in order.
    PltxArray<TPoint> points;
    /// The number of points of each part in order.
    PltxArray<int> counts;
};

} // namespace PLTX
