/*
 * Tests the ten solid geometries against one table. For each solid the table lists its factory
 * type code, wrapper class, engine class, parameters with their engine defaults, and the volume of
 * a new solid. Each test walks the table, or picks a solid by code through CreateGeometryByType.
 * The tests cover names and defaults, parameters that pass unchanged even when negative, volumes
 * for set sizes, the centre point, the meshed model from GetModel, and wrapping an engine solid
 * with WrapGeometry without taking ownership of it. Volumes are compared within a tolerance, and
 * bounding boxes corner by corner.
 */
#include "Geometry3DTesting.h"

#include <Geometry/GeometryClasses.h>
#include <Geometry/VXBoundingBox.h>
#include <Geometry3D/VXGeoModel.h>
#include <Geometry3D/VXGeoSolids.h>
#include <KoBase3D/ModelDataInfo.h>
#include <KoBase3D/QZMesh.h>
#include <KoGeometry3D/QZGeoModel.h>
#include <KoGeometry3D/QZGeoSolids.h>
#include <memory>
#include <typeinfo>

using namespace gavrona::testsupport;

namespace
{
constexpr double kPi = 3.14159265358979323846;

// A parameter's script name and the value that a new engine solid starts with.
struct Parameter
{
    const char* name;
    double engineDefault;
};

// The ten solids as the factory makes them: type code, wrapper class, engine solid, parameters
// in registration order with the engine's defaults, and the volume of the new solid.
struct Solid
{
    int type;
    const std::type_info& wrapper;
    // Makes a bare engine solid for the wrapping test; the caller takes ownership of it.
    QZR::QZGeometry* (*makeEngine)();
    std::vector<Parameter> parameters;
    double volume;
};

template <class E> QZR::QZGeometry* makeEngine()
{
    return new E();
}

const std::vector<Solid>& solids()
{
    // Default volumes: the unit sphere and the ellipsoid 4π/3, the hemisphere half of that, the
    // unit cylinder π, the cone π/3 and the pyramid 1/3. A quarter pie cylinder of height 1 gives
    // π/4, while the flat pie and the circle give 0.
    static const std::vector<Solid> table = {
        {1203, typeid(VXGeoSphere), &makeEngine<QZR::QZGeoSphere>, {{"Radius", 1}}, 4 * kPi / 3},
        {1204,
         typeid(VXGeoHemiSphere),
         &makeEngine<QZR::QZGeoHemiSphere>,
         {{"Radius", 1}},
         2 * kPi / 3},
        {1205,
         typeid(VXGeoBox),
         &makeEngine<QZR::QZGeoBox>,
         {{"Length", 1}, {"Width", 1}, {"Height", 1}},
         1},
        {1206,
         typeid(VXGeoCylinder),
         &makeEngine<QZR::QZGeoCylinder>,
         {{"RadiusTop", 1}, {"RadiusBottom", 1}, {"Height", 1}},
         kPi},
        {1207,
         typeid(VXGeoCone),
         &makeEngine<QZR::QZGeoCone>,
         {{"Radius", 1}, {"Height", 1}},
         kPi / 3},
        {1208,
         typeid(VXGeoPyramid),
         &makeEngine<QZR::QZGeoPyramid>,
         {{"PyramidLength", 1}, {"PyramidWidth", 1}, {"PyramidHeight", 1}},
         1.0 / 3},
        {1209,
         typeid(VXGeoPie3D),
         &makeEngine<QZR::QZGeoPie3D>,
         {{"SemiMajorAxis", 1},
          {"SemiMinorAxis", 1},
          {"StartAngle", 0},
          {"EndAngle", 90},
          {"RotationAngle", 0}},
         0},
        {1210, typeid(VXGeoCircle3D), &makeEngine<QZR::QZGeoCircle3D>, {{"Radius", 1}}, 0},
        {1211,
         typeid(VXGeoPieCylinder),
         &makeEngine<QZR::QZGeoPieCylinder>,
         {{"SemiMajorAxis", 1},
          {"SemiMinorAxis", 1},
          {"StartAngle", 0},
          {"EndAngle", 90},
          {"RotationAngle", 0},
          {"Height", 1}},
         kPi / 4},
        {1212,
         typeid(VXGeoEllipsoid),
         &makeEngine<QZR::QZGeoEllipsoid>,
         {{"PriAxis", 1}, {"SecAxis", 1}, {"ThiAxis", 1}, {"Angle", 0}},
         4 * kPi / 3},
    };
    return table;
}

double number(const boost::shared_ptr<VXGeometry>& geometry, const char* name)
{
    return Get(geometry, name).convert_cast<double>();
}

boost::shared_ptr<VXPoint3D> centreOf(const boost::shared_ptr<VXGeometry>& solid)
{
    return Get(solid, "CenterPoint").convert_cast<boost::shared_ptr<VXPoint3D>>();
}

boost::shared_ptr<VXGeoModel> modelOf(const boost::shared_ptr<VXGeometry>& solid, int a, int b)
{
    return Call(solid, "GetModel", {a, b}).convert_cast<boost::shared_ptr<VXGeoModel>>();
}

// Both boxes must be set, and each coordinate of each corner must agree within 1e-4.
void expectNearBox(const QZR::QZBoundingBox& expected, const QZR::QZBoundingBox& actual)
{
    ASSERT_FALSE(expected.IsNULL());
    ASSERT_FALSE(actual.IsNULL());
    // Loops over the two member function pointers, so the min and max corners share one check.
    for (auto corner : {&QZR::QZBoundingBox::GetMin, &QZR::QZBoundingBox::GetMax})
    {
        EXPECT_NEAR((expected.*corner)().x, (actual.*corner)().x, 1e-4);
        EXPECT_NEAR((expected.*corner)().y, (actual.*corner)().y, 1e-4);
        EXPECT_NEAR((expected.*corner)().z, (actual.*corner)().z, 1e-4);
    }
}
} // namespace

TEST(VXGeoSolids, EachTypeCodeMakesItsSolidWithItsNamesAndTheEngineDefaults)
{
    for (const Solid& s : solids())
    {
        SCOPED_TRACE(s.type);
        boost::shared_ptr<VXGeometry> solid = CreateGeometryByType(s.type);
        ASSERT_TRUE(solid);
        // typeid of the dereferenced pointer gives the dynamic class, so the factory must make
        // exactly this wrapper.
        EXPECT_EQ(s.wrapper, typeid(*solid));
        EXPECT_EQ(s.type, Get(solid, "Type").convert_cast<int>());
        // The expected names are the parameters in table order, followed by CenterPoint and
        // GetModel.
        std::vector<FB::JSAPIAuto::MemberInfo> own;
        for (const Parameter& p : s.parameters)
            own.push_back({p.name, kGetSet});
        own.push_back({"CenterPoint", kGet});
        own.push_back({"GetModel", kMethod});
        ExpectScriptNames(*solid, Geometry3DNamesAnd(own));

        // A solid made by the factory owns its engine solid.
        EXPECT_TRUE(solid->GetAutoRelease());
        EXPECT_FALSE(Get(solid, "IsEmpty").convert_cast<bool>());
        EXPECT_TRUE(Get(solid, "IsValid").convert_cast<bool>());
        for (const Parameter& p : s.parameters)
            EXPECT_EQ(p.engineDefault, number(solid, p.name)) << p.name;
        EXPECT_NEAR(s.volume, number(solid, "Volume"), 1e-9);

        // As its "IsEmpty" row says: never empty, with every size 0 and after "SetEmpty".
        for (const Parameter& p : s.parameters)
            Set(solid, p.name, 0.0);
        // A solid stays not empty with every size set to 0 and also after SetEmpty.
        EXPECT_FALSE(Get(solid, "IsEmpty").convert_cast<bool>());
        Call(solid, "SetEmpty");
        EXPECT_FALSE(Get(solid, "IsEmpty").convert_cast<bool>());
    }
}

TEST(VXGeoSolids, ParametersPassUnchangedEvenWhereTheyMakeNoShape)
{
    for (const Solid& s : solids())
    {
        SCOPED_TRACE(s.type);
        boost::shared_ptr<VXGeometry> solid = CreateGeometryByType(s.type);
        // Each parameter gets its own negative value: -2.5, -3.75, -5 and so on. A mix-up between
        // two parameters would therefore show.
        double value = -2.5;
        for (const Parameter& p : s.parameters)
        {
            Set(solid, p.name, value);
            value -= 1.25;
        }
        // Starts the same sequence again to read the values back in the same order.
        value = -2.5;
        for (const Parameter& p : s.parameters)
        {
            EXPECT_EQ(value, number(solid, p.name)) << p.name;
            value -= 1.25;
        }
        // A negative size is the engine's to judge: no solid is a shape with one.
        EXPECT_FALSE(Get(solid, "IsValid").convert_cast<bool>());
        // With a negative size, the volume reads 0.
        EXPECT_EQ(0.0, number(solid, "Volume"));
    }
}

TEST(VXGeoSolids, PieCylinderRotationAngleAndHeightAreIndependent)
{
    // Sets each of the two values after the other and checks that the other kept its value.
    auto pie = boost::make_shared<VXGeoPieCylinder>();
    Set(pie, "RotationAngle", 33.0);
    Set(pie, "Height", 7.0);
    Set(pie, "RotationAngle", 45.0);
    EXPECT_EQ(7.0, Get(pie, "Height").convert_cast<double>());
    Set(pie, "Height", 9.0);
    EXPECT_EQ(45.0, Get(pie, "RotationAngle").convert_cast<double>());
}

TEST(VXGeoSolids, SizesGiveVolumes)
{
    auto box = CreateGeometryByType(1205);
    Set(box, "Length", 2.0);
    Set(box, "Width", 3.0);
    Set(box, "Height", 4.0);
    // Scaling Z by 0.5 halves the 2 by 3 by 4 box from 24 to 12, so the volume includes the scale.
    Set(box, "ScaleZ", 0.5);
    EXPECT_NEAR(12.0, number(box, "Volume"), 1e-9);

    auto cylinder = CreateGeometryByType(1206);
    // A top radius of 0 turns the cylinder into a cone: π times 3 squared times 2, over 3.
    Set(cylinder, "RadiusTop", 0.0);
    Set(cylinder, "RadiusBottom", 3.0);
    Set(cylinder, "Height", 2.0);
    EXPECT_NEAR(kPi * 9 * 2 / 3, number(cylinder, "Volume"), 1e-9);

    // Semi-major axis 2, with the semi-minor axis and the height left at 1. The angles from -30 to
    // 400 span more than a full turn, so the whole ellipse of area 2π is used, and with height 1
    // the volume is 2π.
    auto pie = CreateGeometryByType(1211);
    Set(pie, "SemiMajorAxis", 2.0);
    Set(pie, "StartAngle", -30.0);
    Set(pie, "EndAngle", 400.0); // the whole ellipse
    EXPECT_NEAR(kPi * 2, number(pie, "Volume"), 1e-9);
}

TEST(VXGeoSolids, CenterPointIsACopyOfThePositionOrDefaultForAnInvalidSolid)
{
    // A default-constructed point gives the coordinates the centre must have once the solid is
    // invalid.
    const VXPoint3D fresh;
    for (const Solid& s : solids())
    {
        SCOPED_TRACE(s.type);
        boost::shared_ptr<VXGeometry> solid = CreateGeometryByType(s.type);
        Set(solid, "Position", Point3D(10, 20, 30));
        auto centre = centreOf(solid);
        ASSERT_TRUE(centre);
        EXPECT_EQ(10.0, centre->GetX());
        EXPECT_EQ(30.0, centre->GetZ());
        Call(solid, "Offset3D", {1.0, 1.0, 1.0});
        // The centre read before the offset keeps X 10, so CenterPoint gives a copy rather than a
        // live view.
        EXPECT_EQ(10.0, centre->GetX()); // a copy

        // A negative first parameter makes the solid invalid.
        Set(solid, s.parameters[0].name, -1.0);
        auto invalid = centreOf(solid);
        ASSERT_TRUE(invalid);
        EXPECT_EQ(fresh.GetX(), invalid->GetX());
        EXPECT_EQ(fresh.GetY(), invalid->GetY());
        EXPECT_EQ(fresh.GetZ(), invalid->GetZ());
    }
}

TEST(VXGeoSolids, ModelOfAnInvalidSolidOrOfNoMeshIsEmptyNeverNull)
{
    struct Case
    {
        const char* what;
        bool invalid;
        int slices, stacks;
    };
    // Each of these gives an empty model: an invalid sphere, only 2 segments around, 0 segments
    // along, or a 1000 by 1000 mesh with more vertices than its 16-bit indexes can reach.
    const Case cases[] = {
        {"invalid solid", true, 16, 8},
        {"too few segments around", false, 2, 8},
        {"too few segments along", false, 16, 0},
        {"more than 65535 vertices", false, 1000, 1000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        boost::shared_ptr<VXGeometry> sphere = CreateGeometryByType(1203);
        if (c.invalid)
            Call(sphere, "SetEmpty");
        auto model = modelOf(sphere, c.slices, c.stacks);
        ASSERT_TRUE(model);
        // Even the empty model comes back as an object that owns its engine geometry.
        EXPECT_TRUE(model->GetAutoRelease());
        EXPECT_TRUE(Get(model, "IsEmpty").convert_cast<bool>());
    }
}

TEST(VXGeoSolids, ModelOfAValidSolidOutlivesItAndFillsItsBox)
{
    for (const Solid& s : solids())
    {
        SCOPED_TRACE(s.type);
        boost::shared_ptr<VXGeometry> solid = CreateGeometryByType(s.type);
        Set(solid, "Position", Point3D(100, -50, 20));
        Set(solid, "ScaleX", 2.0);
        // The solid's box is taken before the model is made, with the position and X scale
        // applied, because the mesh must fill that same box.
        const QZR::QZBoundingBox solidBox =
            Get(solid, "BoundingBox").convert_cast<boost::shared_ptr<VXBoundingBox>>()->GetValue();

        auto model = modelOf(solid, 16, 8);
        // Releasing the solid shows that the model no longer depends on it.
        solid.reset(); // the model reads on without it

        ASSERT_TRUE(model);
        EXPECT_TRUE(model->GetAutoRelease());
        EXPECT_FALSE(Get(model, "IsEmpty").convert_cast<bool>());
        const auto* engine = dynamic_cast<QZR::QZGeoModel*>(model->GetQZGeometry());
        ASSERT_TRUE(engine && engine->GetModelDataInfo());
        const QZR::ModelDataInfo& data = *engine->GetModelDataInfo();
        ASSERT_EQ(1u, data.GetMeshes().GetSize());
        const QZR::QZMesh& mesh = *data.GetMeshes().GetAt(0);
        // The indexes must form whole triangles and normals must match vertices one to one. The
        // vertex array must hold three coordinates per vertex, and every index must name an
        // existing vertex.
        EXPECT_GT(mesh.m_nIndexCount, 0u);
        EXPECT_EQ(0u, mesh.m_nIndexCount % 3);
        EXPECT_EQ(mesh.m_nVertexCount, mesh.m_nNormalCount);
        EXPECT_EQ(mesh.m_nVertexCount * 3, mesh.m_vertices.size());
        for (uint16_t index : mesh.m_indexes)
            ASSERT_LT(index, mesh.m_nVertexCount);
        // The box computed from the mesh data and the engine model's own box must both match the
        // solid's box.
        expectNearBox(solidBox, data.ComputeBoundingBox());
        expectNearBox(solidBox, engine->GetBoundingBox());
    }
}

TEST(VXGeoSolids, WrapGeometryShowsAnEngineSolidWithoutOwningIt)
{
    for (const Solid& s : solids())
    {
        SCOPED_TRACE(s.type);
        // The test owns the engine solid through unique_ptr, so the view must not free it.
        std::unique_ptr<QZR::QZGeometry> engine(s.makeEngine());
        boost::shared_ptr<VXGeometry> view = WrapGeometry(engine.get());
        ASSERT_TRUE(view);
        EXPECT_EQ(s.wrapper, typeid(*view));
        EXPECT_FALSE(view->GetAutoRelease());
        EXPECT_EQ(engine.get(), view->GetQZGeometry());
        // A change made through the view remains in the engine solid after the view is gone, as a
        // second wrap reads it back.
        Set(view, s.parameters[0].name, 4.0);
        view.reset();
        EXPECT_EQ(4.0, number(WrapGeometry(engine.get()), s.parameters[0].name));
    }
    // A pie cylinder is not shown as a pie.
    auto pie = boost::make_shared<VXGeoPie3D>();
    // SetQZGeometry refuses an engine solid of a different class, even a related one.
    QZR::QZGeoPieCylinder other;
    EXPECT_FALSE(pie->SetQZGeometry(&other));
}
