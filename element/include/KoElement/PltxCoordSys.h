#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoElement/PltxPrjParams.h>
#include <cstdint>

namespace PLTX
{
/// A spatial reference: planar, earth (geographic on an ellipsoid) or projected.
///
/// A value record the library stores, copies and compares; it transforms no coordinates. The
/// meaning of the codes, the extra value and the projection belongs to the engine that reads
/// the record. Doubles compare as close when their difference lies strictly between -1e-10 and
/// 1e-10; the names never take part in a comparison.
class PltxCoordSys
{
public:
    /// The kind of spatial reference.
    enum SpatialRefType : int32_t
    {
        Planar = 0,
        Earth = 1,
        Projected = 2
    };

    /// A projection code of the engine; every 32-bit value is allowed.
    enum ProjectionType : int32_t
    {
        /// The projection a new record names.
        DefaultProjection = 43000
    };

    PltxCoordSys() = default;
    PltxCoordSys(const PltxCoordSys&) = default;
    PltxCoordSys& operator=(const PltxCoordSys&) = default;
    virtual ~PltxCoordSys();

    /// The kind of reference: 0 planar, 1 earth, 2 projected.
    SpatialRefType GetSpatailRefType() const { return spatialRefType; }

    /// Makes the record planar with the code; other members stay. Always true.
    bool SetPlanar(int newCode1);
    /// Makes the record an earth reference on the ellipsoid (semi-major axis in metres,
    /// flattening) with the code; other members stay. Always true.
    bool SetEarth(double newSemiMajorAxis, double newFlattening, int newCode1);
    /// Makes the record projected with every value given; the names stay. Always true.
    bool SetCoordSys(ProjectionType type,
                     const PltxPrjParams& params,
                     double newSemiMajorAxis,
                     double newFlattening,
                     double newExtraDouble,
                     int newCode1,
                     int newCode2);

    /// Planar: equal `code1`. Earth: also close axis and flattening. Projected (and any other
    /// kind): close axis, flattening and extra value, equal codes and projection type, equal
    /// parameters. Records of different kinds are never equal.
    bool operator==(const PltxCoordSys& other) const;
    bool operator!=(const PltxCoordSys& other) const { return !(*this == other); }

    /// Name of the reference, set by copying only.
    PltxUnicodeString name{"User Define"};
    /// Second name of the reference, set by copying only.
    PltxUnicodeString name2{"User Define"};
    /// Semi-major axis of the ellipsoid in metres; WGS 84 by default.
    double semiMajorAxis = 6378137.0;
    /// Flattening of the ellipsoid; WGS 84's to ten decimal places by default.
    double flattening = 0.0033528107;
    /// A further value of a projected reference.
    double extraDouble = 0.0;
    /// The reference's code, used by every kind.
    int32_t code1 = 10000;
    /// A second code of a projected reference.
    int32_t code2 = 10000;
    /// The projection of a projected reference.
    ProjectionType projectionType = DefaultProjection;
    /// The parameters of that projection.
    PltxPrjParams prjParams;
    /// The kind of reference, set by the setters.
    SpatialRefType spatialRefType = Planar;
};

} // namespace PLTX
