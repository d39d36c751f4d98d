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

#include <KoGeometry/QZGeometry.h>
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

// Geometry type code to wrapper class, one row per class; clones and wrapped engine
// geometries get their wrappers from here. A code without a row has no wrapper class.
const GeometryClass kGeometryClasses[] = {
    {101, &makeGeometry<VXGeoPoint3D>},      {103, &makeGeometry<VXGeoLine3D>},
    {105, &makeGeometry<VXGeoRegion3D>},     {107, &makeGeometry<VXGeoText3D>},
    {108, &makeGeometry<VXGeoPlacemark>},    {1000, &makeGeometry<VXGeoCompound>},
    {1201, &makeGeometry<VXGeoModel>},       {1202, &makeGeometry<VXGeoPicture3D>},
    {1203, &makeGeometry<VXGeoSphere>},      {1204, &makeGeometry<VXGeoHemiSphere>},
    {1205, &makeGeometry<VXGeoBox>},         {1206, &makeGeometry<VXGeoCylinder>},
    {1207, &makeGeometry<VXGeoCone>},        {1208, &makeGeometry<VXGeoPyramid>},
    {1209, &makeGeometry<VXGeoPie3D>},       {1210, &makeGeometry<VXGeoCircle3D>},
    {1211, &makeGeometry<VXGeoPieCylinder>}, {1212, &makeGeometry<VXGeoEllipsoid>},
    {1213, &makeGeometry<VXGeoParticle>},    {1218, &makeGeometry<VXGeoModel3D>},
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
