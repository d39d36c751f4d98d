/*
 * Reports type code 27 and style dimension 1 for the cardinal element.
 */
#include <KoElement/PltxElemCardinal.h>

namespace PLTX
{
int PltxElemCardinal::GetType() const
{
    return 27;
}

int PltxElemCardinal::GetStyleDimension() const
{
    return 1;
}

} // namespace PLTX
