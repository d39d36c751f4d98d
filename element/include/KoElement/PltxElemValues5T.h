#pragma once

#include <KoBase/PltxPoint2D.h>
#include <KoElement/PltxElement.h>

namespace PLTX
{
/// Shared body of the shapes described by a reference point and five parameters
/// (`PltxElemRectRound`, `PltxElemPie`, `PltxElemChord`, `PltxElemEllipticArc`); the parameters
/// mean what the drawing engine makes of them.
///
/// `Derived` is the element class itself, so that `Make` from an element takes only an element
/// of that class.
template <class Derived> class PltxElemValues5T : public PltxElement
{
public:
    /// Stores the point and the parameters in order, unchecked; always true.
    bool Make(const PltxPoint2D& newPoint,
              double newValue1,
              double newValue2,
              double newValue3,
              double newValue4,
              double newValue5)
    {
        point = newPoint;
        value1 = newValue1;
        value2 = newValue2;
        value3 = newValue3;
        value4 = newValue4;
        value5 = newValue5;
        return true;
    }

    /// Copies the other element's point and parameters; tag, style and bounds stay. False and
    /// no change when other is null.
    bool Make(const Derived* other)
    {
        return other ? Make(other->point,
                            other->value1,
                            other->value2,
                            other->value3,
                            other->value4,
                            other->value5)
                     : false;
    }

    /// The reference point; the point type's default until set.
    PltxPoint2D point;
    /// The parameters in the order `Make` takes them; 0.0 until set.
    double value1 = 0.0;
    double value2 = 0.0;
    double value3 = 0.0;
    double value4 = 0.0;
    double value5 = 0.0;
};

} // namespace PLTX
