/*
 * Reports type code 21 and style dimension 2 for the pie element.
 */
#include <KoElement/PltxElemPie.h>

namespace PLTX
{
int PltxElemPie::GetType() const
{
    return 21;
}

int PltxElemPie::GetStyleDimension() const
{
    return 2;
}

} // namespace PLTX
