#include "Geometry/GeometryClasses.h"

#include "Geometry/VXGeometry.h"
#include "Geometry3D/VXGeoCompound.h"
#include "Geometry3D/VXGeoLine3D.h"
#include "Geometry3D/VXGeoModel.h"
#include "Geometry3D/VXGeoModel3D.h"
#include "Geometry3D/VXGeoParticle.h"
#include "Geometry3D/VXGeoPicture3D.h"
#include "Geometry3D/VXGeoPlacemark.h"
#include "Geometry3D/VXGeoPoint3D.h"
#include "Geometry3D/VXGeoRegion3D.h"
#include "Geometry3D/VXGeoSolids.h"
#include "Geometry3D/VXGeoText3D.h"

#include <KoGeometry/QZGeoCompound.h>
#include <KoGeometry/QZGeometry.h>
#include <KoGeometry3D/QZGeoGroundOverlay.h>
#include <KoGeometry3D/QZGeoLine3D.h>
#include <KoGeometry3D/QZGeoModel.h>
#include <KoGeometry3D/QZGeoModelPro.h>
#include <KoGeometry3D/QZGeoPlacemark.h>
#include <KoGeometry3D/QZGeoPoint3D.h>
#include <KoGeometry3D/QZGeoRegion3D.h>
#include <KoGeometry3D/QZGeoSolids.h>
#include <KoGeometry3D/QZGeoText3D.h>
#include <KoParticleSystem/QZGeoParticle.h>
#include <boost/make_shared.hpp>

namespace
{
template <class T> boost::shared_ptr<VXGeometry> makeGeometry()
{
    return boost::make_shared<T>();
}

struct GeometryClass
{
    int type;
    boost::shared_ptr<VXGeometry> (*make)();
};

// The row of wrapper class T over engine class Engine, under the engine class's type code.
template <class T, class Engine> constexpr GeometryClass row()
{
    return {Engine::kType, &makeGeometry<T>};
}

// Geometry type code to wrapper class, one row per class; clones and wrapped engine
// geometries get their wrappers from here. A code without a row has no wrapper class.
const GeometryClass kGeometryClasses[] = {
    row<VXGeoPoint3D, QZR::QZGeoPoint3D>(),
    row<VXGeoLine3D, QZR::QZGeoLine3D>(),
    row<VXGeoRegion3D, QZR::QZGeoRegion3D>(),
    row<VXGeoText3D, QZR::QZGeoText3D>(),
    row<VXGeoPlacemark, QZR::QZGeoPlacemark>(),
    row<VXGeoCompound, QZR::QZGeoCompound>(),
    row<VXGeoModel, QZR::QZGeoModel>(),
    row<VXGeoPicture3D, QZR::QZGeoGroundOverlay>(),
    row<VXGeoSphere, QZR::QZGeoSphere>(),
    row<VXGeoHemiSphere, QZR::QZGeoHemiSphere>(),
    row<VXGeoBox, QZR::QZGeoBox>(),
    row<VXGeoCylinder, QZR::QZGeoCylinder>(),
    row<VXGeoCone, QZR::QZGeoCone>(),
    row<VXGeoPyramid, QZR::QZGeoPyramid>(),
    row<VXGeoPie3D, QZR::QZGeoPie3D>(),
    row<VXGeoCircle3D, QZR::QZGeoCircle3D>(),
    row<VXGeoPieCylinder, QZR::QZGeoPieCylinder>(),
    row<VXGeoEllipsoid, QZR::QZGeoEllipsoid>(),
    row<VXGeoParticle, QZR::QZGeoParticle>(),
    row<VXGeoModel3D, QZR::QZGeoModelPro>(),
};

} // namespace

boost::shared_ptr<VXGeometry> CreateGeometryByType(int type)
{
    for (const GeometryClass& row : kGeometryClasses)
    {
        if (row.type == type)
            return row.make();
    }
    return {};
}

boost::shared_ptr<VXGeometry> WrapGeometry(QZR::QZGeometry* geometry)
{
    if (!geometry)
        return {};
    boost::shared_ptr<VXGeometry> wrapper = CreateGeometryByType(geometry->GetType());
    if (!wrapper)
        return {};
    wrapper->ReleaseQZGeometry(); // the wrapper's own new geometry goes
    wrapper->SetAutoRelease(false);
    wrapper->SetQZGeometry(geometry);
    return wrapper;
}
