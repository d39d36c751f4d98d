#pragma once

#include <KoBase/PltxPoint2D.h>
#include <KoElement/PltxElement.h>

namespace PLTX
{
/// A circle described by a reference point and one parameter.
class PltxElemCircle : public PltxElement
{
public:
    /// The type code, 15.
    int GetType() const override;
    /// The style dimension, 2 (area-like).
    int GetStyleDimension() const override;

    /// Stores the point and the parameter, unchecked (a negative value too); always true.
    bool Make(const PltxPoint2D& newPoint, double newValue1);
    /// Copies the other circle's point and parameter; tag, style and bounds stay. False and no
    /// change when other is null.
    bool Make(const PltxElemCircle* other);

    /// The reference point; the point type's default until set.
    PltxPoint2D point;
    /// The parameter; 0.0 until set.
    double value1 = 0.0;
};

} // namespace PLTX
