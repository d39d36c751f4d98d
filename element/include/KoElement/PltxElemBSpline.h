#pragma once

#include <KoBase/PltxPoint2D.h>
#include <KoElement/PltxElemPointsT.h>

namespace PLTX
{
/// A B-spline over a sequence of control points in the plane.
class PltxElemBSpline : public PltxElemPointsT<PltxElemBSpline, PltxPoint2D>
{
public:
    /// The type code, 29.
    int GetType() const override;
    /// The style dimension, 1 (line-like).
    int GetStyleDimension() const override;
};

} // namespace PLTX
