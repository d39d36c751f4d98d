#pragma once

#include <KoElement/PltxElement.h>

namespace PLTX
{
/// Shared body of the elements that hold a single point (`PltxElemPoint`, `PltxElemPoint3D`).
///
/// `Derived` is the element class itself, so that `Make` from an element takes only an element
/// of that class; `TPoint` is the point type.
template <class Derived, class TPoint> class PltxElemPointT : public PltxElement
{
public:
    /// Stores the point; always true.
    bool Make(const TPoint& newPoint)
    {
        point = newPoint;
        return true;
    }

    /// Copies the other element's point; tag, style and bounds stay. False and no change when
    /// other is null.
    bool Make(const Derived* other) { return other ? Make(other->point) : false; }

    /// The point; the point type's default until set.
    TPoint point;
};

} // namespace PLTX
