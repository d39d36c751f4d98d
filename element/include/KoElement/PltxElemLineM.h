#pragma once

#include <KoBase/PltxArray.h>
#include <KoBase/PltxPoint2D.h>
#include <KoElement/PltxElement.h>

namespace PLTX
{
/// A polyline in the plane with one measure value per point, made of one or more parts.
///
/// The three arrays are kept as given; none is checked against another.
class PltxElemLineM : public PltxElement
{
public:
    /// The type code, 35.
    int GetType() const override;
    /// The style dimension, 1 (line-like).
    int GetStyleDimension() const override;

    /// Replaces the points, the measures and the counts by the given arrays, grow steps
    /// included; an argument that is the element's own member leaves that member as it is.
    /// Always true.
    bool Make(const PltxArray<PltxPoint2D>& newPoints,
              const PltxArray<double>& newMValues,
              const PltxArray<int>& newCounts);
    /// Copies the other element's arrays; tag, style and bounds stay. False and no change when
    /// other is null.
    bool Make(const PltxElemLineM* other);

    /// The points of all parts in order.
    PltxArray<PltxPoint2D> points;
    /// The measure of each point in order.
    PltxArray<double> mValues;
    /// The number of points of each part in order.
    PltxArray<int> counts;
};

} // namespace PLTX
