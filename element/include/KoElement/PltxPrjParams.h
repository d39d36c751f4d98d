#pragma once

namespace PLTX
{
/// The eleven parameters of a projection, as the engine that projects interprets them.
///
/// Two parameter records are equal when every pair of parameters is close: their difference
/// lies strictly between -1e-10 and 1e-10.
class PltxPrjParams
{
public:
    PltxPrjParams() = default;
    PltxPrjParams(const PltxPrjParams&) = default;
    PltxPrjParams& operator=(const PltxPrjParams&) = default;
    virtual ~PltxPrjParams();

    /// True when all eleven parameters are close.
    bool operator==(const PltxPrjParams& other) const;
    bool operator!=(const PltxPrjParams& other) const { return !(*this == other); }

    /// The parameters in order; 0.0 until set.
    double param1 = 0.0;
    double param2 = 0.0;
    double param3 = 0.0;
    double param4 = 0.0;
    double param5 = 0.0;
    double param6 = 0.0;
    double param7 = 0.0;
    double param8 = 0.0;
    double param9 = 0.0;
    double param10 = 0.0;
    double param11 = 0.0;
};

} // namespace PLTX
