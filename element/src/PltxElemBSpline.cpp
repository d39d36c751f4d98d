/*
 * Reports type code 29 and style dimension 1 for the B-spline element.
 */
#include <KoElement/PltxElemBSpline.h>

namespace PLTX
{
int PltxElemBSpline::GetType() const
{
    return 29;
}

int PltxElemBSpline::GetStyleDimension() const
{
    return 1;
}

} // namespace PLTX
