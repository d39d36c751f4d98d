#pragma once

#include <KoBase/PltxPoint2D.h>
#include <KoElement/PltxElemPointT.h>

namespace PLTX
{
/// A single point in the plane.
class PltxElemPoint : public PltxElemPointT<PltxElemPoint, PltxPoint2D>
{
public:
    /// The type code, 1.
    int GetType() const override;
    /// The style dimension, 0 (point-like).
    int GetStyleDimension() const override;
};

} // namespace PLTX
