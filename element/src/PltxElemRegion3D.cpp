/*
 * Reports type code 105 and style dimension 2 for the 3D region.
 */
#include <KoElement/PltxElemRegion3D.h>

namespace PLTX
{
int PltxElemRegion3D::GetType() const
{
    return 105;
}

int PltxElemRegion3D::GetStyleDimension() const
{
    return 2;
}

} // namespace PLTX
