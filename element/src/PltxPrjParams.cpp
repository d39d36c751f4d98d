/*
 * Projection parameters are equal when each of the eleven compared doubles lies within 1e-10 of
 * its counterpart.
 */
#include "Closeness.h"

#include <KoElement/PltxPrjParams.h>

namespace PLTX
{
PltxPrjParams::~PltxPrjParams() = default;

bool PltxPrjParams::operator==(const PltxPrjParams& other) const
{
    // The tolerance is absolute and per parameter, so values 1e-11 apart are equal, but a NaN
    // never matches, not even itself.
    return areClose(param1, other.param1) && areClose(param2, other.param2) &&
           areClose(param3, other.param3) && areClose(param4, other.param4) &&
           areClose(param5, other.param5) && areClose(param6, other.param6) &&
           areClose(param7, other.param7) && areClose(param8, other.param8) &&
           areClose(param9, other.param9) && areClose(param10, other.param10) &&
           areClose(param11, other.param11);
}

} // namespace PLTX
