#pragma once

#include <KoBase/PltxPoint3D.h>
#include <KoElement/PltxElemPointT.h>

namespace PLTX
{
/// A single point in space.
class PltxElemPoint3D : public PltxElemPointT<PltxElemPoint3D, PltxPoint3D>
{
public:
    /// The type code, 101.
    int GetType() const override;
    /// The style dimension, 0 (point-like).
    int GetStyleDimension() const override;
};

} // namespace PLTX
