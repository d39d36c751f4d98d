/*
 * Reports type code 20 and style dimension 2 for the ellipse element.
 */
#include <KoElement/PltxElemEllipse.h>

namespace PLTX
{
int PltxElemEllipse::GetType() const
{
    return 20;
}

int PltxElemEllipse::GetStyleDimension() const
{
    return 2;
}

} // namespace PLTX
