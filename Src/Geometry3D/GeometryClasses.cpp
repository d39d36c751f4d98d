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

// The row of shape class T, under its engine class's type code.
template <class T> constexpr GeometryClass row()
{
    return {T::kType, &makeGeometry<T>};
}

// Geometry type code to wrapper class, one row per class; clones and wrapped engine
// geometries get their wrappers from here. A code without a row has no wrapper class.
const GeometryClass kGeometryClasses[] = {
    row<VXGeoPoint3D>(),     row<VXGeoLine3D>(),     row<VXGeoRegion3D>(), row<VXGeoText3D>(),
    row<VXGeoPlacemark>(),   row<VXGeoCompound>(),   row<VXGeoModel>(),    row<VXGeoPicture3D>(),
    row<VXGeoSphere>(),      row<VXGeoHemiSphere>(), row<VXGeoBox>(),      row<VXGeoCylinder>(),
    row<VXGeoCone>(),        row<VXGeoPyramid>(),    row<VXGeoPie3D>(),    row<VXGeoCircle3D>(),
    row<VXGeoPieCylinder>(), row<VXGeoEllipsoid>(),  row<VXGeoParticle>(), row<VXGeoModel3D>(),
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
