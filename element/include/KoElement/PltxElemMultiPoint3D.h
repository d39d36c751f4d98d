#pragma once

#include <KoBase/PltxPoint3D.h>
#include <KoElement/PltxElemPointsT.h>

namespace PLTX
{
/// A set of points in space.
class PltxElemMultiPoint3D : public PltxElemPointsT<PltxElemMultiPoint3D, PltxPoint3D>
{
public:
    /// The type code, 102.
    int GetType() const override;
    /// The style dimension, 0 (point-like).
    int GetStyleDimension() const override;
};

} // namespace PLTX
