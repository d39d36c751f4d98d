/*
 * Reports type code 25 and style dimension 1 for the elliptic arc.
 */
#include <KoElement/PltxElemEllipticArc.h>

namespace PLTX
{
int PltxElemEllipticArc::GetType() const
{
    return 25;
}

int PltxElemEllipticArc::GetStyleDimension() const
{
    return 1;
}

} // namespace PLTX
