/*
 * Reports type code 101 and style dimension 0 for the 3D point.
 */
#include <KoElement/PltxElemPoint3D.h>

namespace PLTX
{
int PltxElemPoint3D::GetType() const
{
    return 101;
}

int PltxElemPoint3D::GetStyleDimension() const
{
    return 0;
}

} // namespace PLTX
