/*
 * Reports type code 3 and style dimension 1 for the line element.
 */
#include <KoElement/PltxElemLine.h>

namespace PLTX
{
int PltxElemLine::GetType() const
{
    return 3;
}

int PltxElemLine::GetStyleDimension() const
{
    return 1;
}

} // namespace PLTX
