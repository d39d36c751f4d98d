#pragma once

#include <KoBase/PltxPoint3D.h>
#include <KoElement/PltxElemPartsT.h>

namespace PLTX
{
/// A polygon in space, made of one or more rings; rings are kept as given, never closed.
class PltxElemRegion3D : public PltxElemPartsT<PltxElemRegion3D, PltxPoint3D>
{
public:
    /// The type code, 105.
    int GetType() const override;
    /// The style dimension, 2 (area-like).
    int GetStyleDimension() const override;
};

} // namespace PLTX
