/*
 * Reports type code 28 and style dimension 1 for the curve element.
 */
#include <KoElement/PltxElemCurve.h>

namespace PLTX
{
int PltxElemCurve::GetType() const
{
    return 28;
}

int PltxElemCurve::GetStyleDimension() const
{
    return 1;
}

} // namespace PLTX
