#pragma once

#include <KoBase/PltxPoint2D.h>
#include <KoElement/PltxElement.h>

namespace PLTX
{
/// A circular arc described by three points.
class PltxElemArc : public PltxElement
{
public:
    /// The type code, 24.
    int GetType() const override;
    /// The style dimension, 1 (line-like).
    int GetStyleDimension() const override;

    /// Stores the three points in order; always true.
    bool
    Make(const PltxPoint2D& newPoint1, const PltxPoint2D& newPoint2, const PltxPoint2D& newPoint3);
    /// Copies the other arc's points; tag, style and bounds stay. False and no change when
    /// other is null.
    bool Make(const PltxElemArc* other);

    /// The three points in the order `Make` takes them.
    PltxPoint2D point1;
    PltxPoint2D point2;
    PltxPoint2D point3;
};

} // namespace PLTX
