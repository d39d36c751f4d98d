#pragma once

#include <KoElement/PltxElemValues5T.h>

namespace PLTX
{
/// A pie slice described by a reference point and five parameters.
class PltxElemPie : public PltxElemValues5T<PltxElemPie>
{
public:
    /// The type code, 21.
    int GetType() const override;
    /// The style dimension, 2 (area-like).
    int GetStyleDimension() const override;
};

} // namespace PLTX
