#pragma once

#include <KoBase/PltxPoint2D.h>
#include <KoElement/PltxElemPointsT.h>

namespace PLTX
{
/// A smooth curve through a sequence of points in the plane.
class PltxElemCurve : public PltxElemPointsT<PltxElemCurve, PltxPoint2D>
{
public:
    /// The type code, 28.
    int GetType() const override;
    /// The style dimension, 1 (line-like).
    int GetStyleDimension() const override;
};

} // namespace PLTX
