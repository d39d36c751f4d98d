/*
 * Reports type code 102 and style dimension 0 for the 3D multipoint.
 */
#include <KoElement/PltxElemMultiPoint3D.h>

namespace PLTX
{
int PltxElemMultiPoint3D::GetType() const
{
    return 102;
}

int PltxElemMultiPoint3D::GetStyleDimension() const
{
    return 0;
}

} // namespace PLTX
