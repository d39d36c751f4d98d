#pragma once

#include <KoElement/PltxElemValues5T.h>

namespace PLTX
{
/// A rectangle with rounded corners described by a reference point and five parameters.
class PltxElemRectRound : public PltxElemValues5T<PltxElemRectRound>
{
public:
    /// The type code, 13.
    int GetType() const override;
    /// The style dimension, 2 (area-like).
    int GetStyleDimension() const override;
};

} // namespace PLTX
