/*
 * Circle element with type code 15 and style dimension 2, set from a point and one value.
 */
#include <KoElement/PltxElemCircle.h>

namespace PLTX
{
int PltxElemCircle::GetType() const
{
    return 15;
}

int PltxElemCircle::GetStyleDimension() const
{
    return 2;
}

bool PltxElemCircle::Make(const PltxPoint2D& newPoint, double newValue1)
{
    point = newPoint;
    value1 = newValue1;
    return true;
}

bool PltxElemCircle::Make(const PltxElemCircle* other)
{
    // A null source returns false without changing the element.
    return other ? Make(other->point, other->value1) : false;
}

} // namespace PLTX
