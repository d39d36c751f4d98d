#include "Geometry3DTesting.h"

#include <Factory/VXObjectManager.h>
#include <Geometry3D/VXGeoCompound.h>
#include <Geometry3D/VXGeoLine3D.h>
#include <Geometry3D/VXGeoModel.h>
#include <Geometry3D/VXGeoModel3D.h>
#include <Geometry3D/VXGeoParticle.h>
#include <Geometry3D/VXGeoPicture3D.h>
#include <Geometry3D/VXGeoPlacemark.h>
#include <Geometry3D/VXGeoPoint3D.h>
#include <Geometry3D/VXGeoRegion3D.h>
#include <Geometry3D/VXGeoSolids.h>
#include <Geometry3D/VXGeoText3D.h>
#include <typeinfo>
#include <vector>

using namespace gavrona::testsupport;

namespace
{
struct ShapeClass
{
    int code;
    const std::type_info& type;
};

// Every geometry type code a page can make, with the class it makes.
const ShapeClass kShapeClasses[] = {
    {101, typeid(VXGeoPoint3D)},      {103, typeid(VXGeoLine3D)},
    {105, typeid(VXGeoRegion3D)},     {107, typeid(VXGeoText3D)},
    {108, typeid(VXGeoPlacemark)},    {1000, typeid(VXGeoCompound)},
    {1201, typeid(VXGeoModel)},       {1202, typeid(VXGeoPicture3D)},
    {1203, typeid(VXGeoSphere)},      {1204, typeid(VXGeoHemiSphere)},
    {1205, typeid(VXGeoBox)},         {1206, typeid(VXGeoCylinder)},
    {1207, typeid(VXGeoCone)},        {1208, typeid(VXGeoPyramid)},
    {1209, typeid(VXGeoPie3D)},       {1210, typeid(VXGeoCircle3D)},
    {1211, typeid(VXGeoPieCylinder)}, {1212, typeid(VXGeoEllipsoid)},
    {1213, typeid(VXGeoParticle)},    {1218, typeid(VXGeoModel3D)},
};

class GeometryClassesTest : public NoEngineLeakTest
{
protected:
    boost::shared_ptr<VXGeometry> Create(int code) const
    {
        return Call(m_factory, "CreateGeometry", {code})
            .convert_cast<boost::shared_ptr<VXGeometry>>();
    }

    const boost::shared_ptr<VXObjectManager> m_factory = boost::make_shared<VXObjectManager>();
};
} // namespace

// "CreateGeometry" makes, for each code of the table, an owning object of that class and code;
// no other code makes anything.
TEST_F(GeometryClassesTest, EveryTypeCodeMakesItsOwnClassAndNoOtherCodeMakesOne)
{
    std::vector<int> expected;
    for (const ShapeClass& shape : kShapeClasses)
    {
        SCOPED_TRACE(shape.code);
        boost::shared_ptr<VXGeometry> made = Create(shape.code);
        ASSERT_TRUE(made);
        EXPECT_EQ(shape.type, typeid(*made));
        EXPECT_EQ(shape.code, Get(made, "Type").convert_cast<int>());
        EXPECT_TRUE(Owns(made));
        expected.push_back(shape.code);
    }

    std::vector<int> making;
    for (int code = -2; code <= 4096; ++code)
    {
        if (Create(code))
            making.push_back(code);
    }
    EXPECT_EQ(expected, making);
}

// An object shows through "SetQZGeoObject" only an engine geometry of its own code; one of any
// other code changes nothing, even where its engine class derives from the object's (a pie
// cylinder given to a pie).
TEST_F(GeometryClassesTest, EachClassShowsOnlyGeometriesOfItsOwnCode)
{
    for (const ShapeClass& given : kShapeClasses)
    {
        const boost::shared_ptr<VXGeometry> source = Create(given.code);
        const int handle = HandleOf(source);
        for (const ShapeClass& shape : kShapeClasses)
        {
            SCOPED_TRACE(testing::Message() << given.code << " given to " << shape.code);
            const boost::shared_ptr<VXGeometry> target = Create(shape.code);
            const int own = HandleOf(target);
            Call(target, "SetQZGeoObject", {handle});
            EXPECT_EQ(given.code == shape.code ? handle : own, HandleOf(target));
            EXPECT_EQ(shape.code, Get(target, "Type").convert_cast<int>());
        }
    }
}
