#include "Closeness.h"

#include <KoElement/PltxCoordSys.h>

namespace PLTX
{
PltxCoordSys::~PltxCoordSys() = default;

bool PltxCoordSys::SetPlanar(int newCode1)
{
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
        return areClose(semiMajorAxis, other.semiMajorAxis) &&
               areClose(flattening, other.flattening) && code1 == other.code1;
    default:
        return areClose(semiMajorAxis, other.semiMajorAxis) &&
               areClose(flattening, other.flattening) && areClose(extraDouble, other.extraDouble) &&
               code1 == other.code1 && code2 == other.code2 &&
               projectionType == other.projectionType && prjParams == other.prjParams;
    }
}

} // namespace PLTX
