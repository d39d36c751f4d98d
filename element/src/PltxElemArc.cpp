/*
 * Arc element with type code 24 and style dimension 1, defined by three points.
 */
#include <KoElement/PltxElemArc.h>

namespace PLTX
{
int PltxElemArc::GetType() const
{
    return 24;
}

int PltxElemArc::GetStyleDimension() const
{
    return 1;
}

bool PltxElemArc::Make(const PltxPoint2D& newPoint1,
                       const PltxPoint2D& newPoint2,
                       const PltxPoint2D& newPoint3)
{
    point1 = newPoint1;
    point2 = newPoint2;
    point3 = newPoint3;
    return true;
}

bool PltxElemArc::Make(const PltxElemArc* other)
{
    // A null source returns false and leaves all three points untouched.
    return other ? Make(other->point1, other->point2, other->point3) : false;
}

} // namespace PLTX
