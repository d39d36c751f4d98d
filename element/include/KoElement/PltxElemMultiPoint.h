#pragma once

#include <KoBase/PltxPoint2D.h>
#include <KoElement/PltxElemPointsT.h>

namespace PLTX
{
/// A set of points in the plane.
class PltxElemMultiPoint : public PltxElemPointsT<PltxElemMultiPoint, PltxPoint2D>
{
public:
    /// The type code, 2.
    int GetType() const override;
    /// The style dimension, 0 (point-like).
    int GetStyleDimension() const override;
};

} // namespace PLTX
