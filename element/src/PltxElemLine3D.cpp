/*
 * Reports type code 103 and style dimension 1 for the 3D line.
 */
#include <KoElement/PltxElemLine3D.h>

namespace PLTX
{
int PltxElemLine3D::GetType() const
{
    return 103;
}

int PltxElemLine3D::GetStyleDimension() const
{
    return 1;
}

} // namespace PLTX
