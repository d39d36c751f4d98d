#pragma once

#include <KoBase/PltxPoint3D.h>
#include <KoElement/PltxElemPartsT.h>

namespace PLTX
{
/// A polyline in space, made of one or more parts.
class PltxElemLine3D : public PltxElemPartsT<PltxElemLine3D, PltxPoint3D>
{
public:
    /// The type code, 103.
    int GetType() const override;
    /// The style dimension, 1 (line-like).
    int GetStyleDimension() const override;
};

} // namespace PLTX
