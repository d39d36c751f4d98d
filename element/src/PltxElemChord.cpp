/*
 * Reports type code 23 and style dimension 2 for the chord element.
 */
#include <KoElement/PltxElemChord.h>

namespace PLTX
{
int PltxElemChord::GetType() const
{
    return 23;
}

int PltxElemChord::GetStyleDimension() const
{
    return 2;
}

} // namespace PLTX
