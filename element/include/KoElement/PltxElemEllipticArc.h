#pragma once

#include <KoElement/PltxElemValues5T.h>

namespace PLTX
{
/// An arc of an ellipse described by a reference point and five parameters.
class PltxElemEllipticArc : public PltxElemValues5T<PltxElemEllipticArc>
{
public:
    /// The type code, 25.
    int GetType() const override;
    /// The style dimension, 1 (line-like).
    int GetStyleDimension() const override;
};

} // namespace PLTX
