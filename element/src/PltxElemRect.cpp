/*
 * Reports type code 12 and style dimension 2 for the rectangle element.
 */
#include <KoElement/PltxElemRect.h>

namespace PLTX
{
int PltxElemRect::GetType() const
{
    return 12;
}

int PltxElemRect::GetStyleDimension() const
{
    return 2;
}

} // namespace PLTX
