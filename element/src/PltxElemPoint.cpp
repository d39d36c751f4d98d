/*
 * Reports type code 1 and style dimension 0 for the point element.
 */
#include <KoElement/PltxElemPoint.h>

namespace PLTX
{
int PltxElemPoint::GetType() const
{
    return 1;
}

int PltxElemPoint::GetStyleDimension() const
{
    return 0;
}

} // namespace PLTX
