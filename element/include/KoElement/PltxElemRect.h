#pragma once

#include <KoElement/PltxElemValues3T.h>

namespace PLTX
{
/// A rectangle described by a reference point and three parameters.
class PltxElemRect : public PltxElemValues3T<PltxElemRect>
{
public:
    /// The type code, 12.
    int GetType() const override;
    /// The style dimension, 2 (area-like).
    int GetStyleDimension() const override;
};

} // namespace PLTX
