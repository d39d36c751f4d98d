#pragma once

#include <KoBase/PltxPoint2D.h>
#include <KoElement/PltxElemPartsT.h>

namespace PLTX
{
/// A polygon in the plane, made of one or more rings; rings are kept as given, never closed.
class PltxElemRegion : public PltxElemPartsT<PltxElemRegion, PltxPoint2D>
{
public:
    /// The type code, 5.
    int GetType() const override;
    /// The style dimension, 2 (area-like).
    int GetStyleDimension() const override;
};

} // namespace PLTX
