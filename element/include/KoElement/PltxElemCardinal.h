#pragma once

#include <KoBase/PltxPoint2D.h>
#include <KoElement/PltxElemPointsT.h>

namespace PLTX
{
/// A cardinal spline through a sequence of points in the plane.
class PltxElemCardinal : public PltxElemPointsT<PltxElemCardinal, PltxPoint2D>
{
public:
    /// The type code, 27.
    int GetType() const override;
    /// The style dimension, 1 (line-like).
    int GetStyleDimension() const override;
};

} // namespace PLTX
