/*
 * Reports type code 13 and style dimension 2 for the rounded rectangle.
 */
#include <KoElement/PltxElemRectRound.h>

namespace PLTX
{
int PltxElemRectRound::GetType() const
{
    return 13;
}

int PltxElemRectRound::GetStyleDimension() const
{
    return 2;
}

} // namespace PLTX
