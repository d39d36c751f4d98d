/*
 * Holds a coordinate system of one of three kinds (planar, earth or projected), and compares two
 * systems by kind. Each setter stores only its own fields and switches the kind. Fields of other
 * kinds keep whatever they held before, so equality reads only the fields the current kind uses,
 * with doubles matched within 1e-10.
 */
#include "Closeness.h"

#include <KoElement/PltxCoordSys.h>

namespace PLTX
{
namespace
{
// What an earth reference compares: the code, the axis and the flattening.
bool sameEarth(const PltxCoordSys& a, const PltxCoordSys& b)
{
    // Axes or flattenings that differ by less than 1e-10 count as the same earth.
    return areClose(a.semiMajorAxis, b.semiMajorAxis) && areClose(a.flattening, b.flattening) &&
           a.code1 == b.code1;
}
} // namespace

PltxCoordSys::~PltxCoordSys() = default;

bool PltxCoordSys::SetPlanar(int newCode1)
{
    // Every setter returns true and does no range checking.
    code1 = newCode1;
    spatialRefType = Planar;
    return true;
}

bool PltxCoordSys::SetEarth(double newSemiMajorAxis, double newFlattening, int newCode1)
{
    semiMajorAxis = newSemiMajorAxis;
    flattening = newFlattening;
    code1 = newCode1;
    spatialRefType = Earth;
    return true;
}

bool PltxCoordSys::SetCoordSys(ProjectionType type,
                               const PltxPrjParams& params,
                               double newSemiMajorAxis,
                               double newFlattening,
                               double newExtraDouble,
                               int newCode1,
                               int newCode2)
{
    projectionType = type;
    prjParams = params;
    semiMajorAxis = newSemiMajorAxis;
    flattening = newFlattening;
    extraDouble = newExtraDouble;
    code1 = newCode1;
    code2 = newCode2;
    spatialRefType = Projected;
    return true;
}

bool PltxCoordSys::operator==(const PltxCoordSys& other) const
{
    if (spatialRefType != other.spatialRefType)
        return false;
    switch (spatialRefType)
    {
    case Planar:
        return code1 == other.code1;
    case Earth:
        return sameEarth(*this, other);
    // Any kind other than planar or earth, here projected, must match as an earth and also in its
    // extra double, second code, projection type and every projection parameter.
    default:
        return sameEarth(*this, other) && areClose(extraDouble, other.extraDouble) &&
               code2 == other.code2 && projectionType == other.projectionType &&
               prjParams == other.prjParams;
    }
}

} // namespace PLTX
