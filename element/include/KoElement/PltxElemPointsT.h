#pragma once

#include <KoBase/PltxArray.h>
#include <KoElement/PltxElement.h>

namespace PLTX
{
/// Shared body of the elements that hold one point array: the multipoints and the three
/// curves through control points.
///
/// `Derived` is the element class itself, so that `Make` from an element takes only an element
/// of that class; `TPoint` is the point type.
template <class Derived, class TPoint> class PltxElemPointsT : public PltxElement
{
public:
    /// Replaces the points by the given array, grow step included; the element's own `points`
    /// leaves them as they are. Always true.
    bool Make(const PltxArray<TPoint>& newPoints)
    {
        points = newPoints;
        return true;
    }

    /// Copies the other element's points; tag, style and bounds stay. False and no change when
    /// other is null.
    bool Make(const Derived* other) { return other ? Make(other->points) : false; }

    /// The points in order, stored as given; empty with grow step 0 until set.
    PltxArray<TPoint> points;
};

} // namespace PLTX
