/*
 * Reports type code 5 and style dimension 2 for the region element.
 */
#include <KoElement/PltxElemRegion.h>

namespace PLTX
{
int PltxElemRegion::GetType() const
{
    return 5;
}

int PltxElemRegion::GetStyleDimension() const
{
    return 2;
}

} // namespace PLTX
