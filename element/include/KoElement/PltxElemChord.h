#pragma once

#include <KoElement/PltxElemValues5T.h>

namespace PLTX
{
/// A chord (an arc closed by its secant) described by a reference point and five parameters.
class PltxElemChord : public PltxElemValues5T<PltxElemChord>
{
public:
    /// The type code, 23.
    int GetType() const override;
    /// The style dimension, 2 (area-like).
    int GetStyleDimension() const override;
};

} // namespace PLTX
