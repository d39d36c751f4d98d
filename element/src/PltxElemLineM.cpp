/*
 * M-line element with type code 35 and style dimension 1, holding points, M values and counts as
 * three arrays.
 */
#include <KoElement/PltxElemLineM.h>

namespace PLTX
{
int PltxElemLineM::GetType() const
{
    return 35;
}

int PltxElemLineM::GetStyleDimension() const
{
    return 1;
}

// The arrays are stored as given; their lengths are not checked against one another.
bool PltxElemLineM::Make(const PltxArray<PltxPoint2D>& newPoints,
                         const PltxArray<double>& newMValues,
                         const PltxArray<int>& newCounts)
{
    points = newPoints;
    mValues = newMValues;
    counts = newCounts;
    return true;
}

bool PltxElemLineM::Make(const PltxElemLineM* other)
{
    // A null source returns false and changes nothing.
    return other ? Make(other->points, other->mValues, other->counts) : false;
}

} // namespace PLTX
