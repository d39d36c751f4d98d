/*
 * Reports type code 2 and style dimension 0 for the multipoint element.
 */
#include <KoElement/PltxElemMultiPoint.h>

namespace PLTX
{
int PltxElemMultiPoint::GetType() const
{
    return 2;
}

int PltxElemMultiPoint::GetStyleDimension() const
{
    return 0;
}

} // namespace PLTX
