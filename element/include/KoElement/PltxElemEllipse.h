#pragma once

#include <KoElement/PltxElemValues3T.h>

namespace PLTX
{
/// An ellipse described by a reference point and three parameters.
class PltxElemEllipse : public PltxElemValues3T<PltxElemEllipse>
{
public:
    /// The type code, 20.
    int GetType() const override;
    /// The style dimension, 2 (area-like).
    int GetStyleDimension() const override;
};

} // namespace PLTX
