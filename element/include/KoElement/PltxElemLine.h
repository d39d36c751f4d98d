#pragma once

#include <KoBase/PltxPoint2D.h>
#include <KoElement/PltxElemPartsT.h>

namespace PLTX
{
/// A polyline in the plane, made of one or more parts.
class PltxElemLine : public PltxElemPartsT<PltxElemLine, PltxPoint2D>
{
public:
    /// The type code, 3.
    int GetType() const override;
    /// The style dimension, 1 (line-like).
    int GetStyleDimension() const override;
};

} // namespace PLTX
