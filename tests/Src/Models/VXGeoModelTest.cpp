#include "GeometryScriptNames.h"
#include "HostileModels.h"
#include "ModelTesting.h"

#include <Conversions.h>
#include <Geometry/GeometryClasses.h>
#include <Geometry/VXBoundingBox.h>
#include <Geometry/VXPoint3D.h>
#include <Geometry/VXRectangle2D.h>
#include <Geometry3D/VXGeoModel.h>
#include <KoBase3D/ModelDataInfo.h>
#include <KoBase3D/QZAnimation.h>
#include <KoBase3D/QZMaterial.h>
#include <KoBase3D/QZMesh.h>
#include <KoBase3D/QZModelNode.h>
#include <KoBase3D/QZNodeAnimationInfo.h>
#include <KoFileParser/QZFileParseModel.h>
#include <KoGeometry3D/QZGeoModel.h>
#include <KoToolkit/QZLogFile.h>
#include <Models/VXAnimation.h>
#include <Models/VXMesh.h>
#include <Models/VXMeshes.h>
#include <Models/VXModel.h>
#include <Models/VXNodeAnimation.h>
#include <Services/DownloadCache.h>
#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/scene.h>
#include <functional>

using namespace gavrona::testsupport;

namespace
{
using Model = boost::shared_ptr<VXGeoModel>;

struct Counts
{
    int meshes = 0;
    int materials = 0;
    int vertices = 0;
    bool animated = false;
};

// What Assimp itself reports for the file, read with the reader's own steps.
Counts assimpCounts(const std::filesystem::path& file, const char* hint = "")
{
    Assimp::Importer importer;
    importer.SetPropertyInteger(AI_CONFIG_PP_SLM_VERTEX_LIMIT, 65535);
    const unsigned steps = QZR::QZFileParseModel::ImportSteps();
    const std::string bytes = FileBytes(file);
    const aiScene* scene =
        *hint ? importer.ReadFileFromMemory(bytes.data(), bytes.size(), steps, hint)
              : importer.ReadFile(file.string(), steps);
    Counts counts;
    if (!scene)
        return counts;
    counts.meshes = static_cast<int>(scene->mNumMeshes);
    counts.materials = static_cast<int>(scene->mNumMaterials);
    for (unsigned i = 0; i < scene->mNumMeshes; ++i)
        counts.vertices += static_cast<int>(scene->mMeshes[i]->mNumVertices);
    counts.animated = scene->mNumAnimations > 0;
    return counts;
}

// What the page reads: meshes and their vertices through "Meshes", materials through the
// meshes' "Material" (distinct engine materials) or the engine list.
Counts pageCounts(const Model& model)
{
    Counts counts;
    auto meshes = Get(model, "Meshes").convert_cast<boost::shared_ptr<VXMeshes>>();
    counts.meshes = Get(meshes, "Count").convert_cast<int>();
    for (int i = 0; i < counts.meshes; ++i)
    {
        auto mesh = Call(meshes, "GetItem", {i}).convert_cast<boost::shared_ptr<VXMesh>>();
        counts.vertices +=
            static_cast<int>(Get(mesh, "Vertices").convert_cast<FB::VariantList>().size() / 3);
    }
    auto* engine = dynamic_cast<QZR::QZGeoModel*>(model->GetQZGeometry());
    counts.materials = engine && engine->GetModelDataInfo()
                           ? static_cast<int>(engine->GetModelDataInfo()->GetMaterials().GetSize())
                           : 0;
    counts.animated = Get(model, "AnimationState")
                          .convert_cast<boost::shared_ptr<VXAnimation>>()
                          ->GetQZAnimation() != nullptr;
    return counts;
}

// The log records made since the first `from` records that hold both texts.
std::vector<std::string> recordsSince(size_t from, const std::string& text, const std::string& also)
{
    std::vector<std::string> found;
    const auto records = QZR::QZLogFile::GetInstance()->GetRecords();
    for (size_t i = from; i < records.size(); ++i)
    {
        if (records[i].text.find(text) != std::string::npos &&
            records[i].text.find(also) != std::string::npos)
            found.push_back(records[i].text);
    }
    return found;
}

class VXGeoModelTest : public ModelServerFixture
{
};
} // namespace

TEST(VXGeoModel, RegistersTheGeometryNamesThenItsOwn)
{
    ExpectScriptNames(VXGeoModel(),
                      Geometry3DNamesAnd({{"DataName", kGetSet},
                                          {"AnimationState", kGetSet},
                                          {"Meshes", kGet},
                                          {"NodeAnimationState", kGet},
                                          {"FromModelFile", kMethod}}));
}

TEST(VXGeoModel, ANewModelIsEmptyWithoutAnimations)
{
    auto model = boost::make_shared<VXGeoModel>();
    EXPECT_TRUE(Get(model, "IsEmpty").convert_cast<bool>());
    EXPECT_EQ("", Get(model, "DataName").convert_cast<std::string>());
    EXPECT_TRUE(Get(model, "AnimationState").is_null());
    EXPECT_TRUE(Get(model, "NodeAnimationState").is_null());
    EXPECT_EQ(1201, Get(model, "Type").convert_cast<int>());
}

// Every real model file loads by address from a zip; the page counts what Assimp counts.
TEST_F(VXGeoModelTest, RealModelFilesLoadWithAssimpsCounts)
{
    const struct
    {
        const char* file;
        const char* servedAs;
        const char* hint;
    } files[] = {
        {"test1.3ds", "test1.3ds", ""},
        {"box.obj", "box.obj", ""},
        {"box_nested_animation.dae", "box_nested_animation.dae", ""},
        {"BoxTextured.glb", "BoxTextured.glb", ""},
        {"BoxTextured.glb", "BoxTextured.ggm", "glb"},
    };
    for (const auto& f : files)
    {
        SCOPED_TRACE(f.servedAs);
        const std::filesystem::path source = TestModelsDir() / f.file;
        const std::string address =
            ServeZipped(std::string(f.servedAs) + ".zip", f.servedAs, FileBytes(source));
        auto model = boost::make_shared<VXGeoModel>();
        ASSERT_TRUE(Call(model, "FromModelFile", {address}).convert_cast<bool>());
        EXPECT_FALSE(Get(model, "IsEmpty").convert_cast<bool>());
        EXPECT_EQ(address, Get(model, "DataName").convert_cast<std::string>());

        const Counts expected = assimpCounts(source, f.hint);
        const Counts read = pageCounts(model);
        ASSERT_GT(expected.meshes, 0);
        EXPECT_EQ(expected.meshes, read.meshes);
        EXPECT_EQ(expected.materials, read.materials);
        EXPECT_EQ(expected.vertices, read.vertices);
        EXPECT_EQ(expected.animated, read.animated);

        // The box holds the model's vertices, not the origin it never reaches.
        auto* engine = dynamic_cast<QZR::QZGeoModel*>(model->GetQZGeometry());
        ASSERT_NE(nullptr, engine);
        EXPECT_TRUE(engine->HasOwnBoundingBox());
        EXPECT_EQ(engine->GetModelDataInfo()->ComputeBoundingBox(), engine->GetBoundingBox());
    }
}

// Real models whose pictures' names leave their folder, or whose material library is missing,
// load without them, as the importer reads them: one log record names each file not read,
// however often the importer asks for it.
TEST_F(VXGeoModelTest, RealModelsLoadWithoutWhatTheyMayNotReadOrLack)
{
    // Files of Debian's assimp-testmodels, each served zipped alone: the Collada files' pictures
    // have names that leave their folder, "cube_mtllib_after_g.obj" names a material library the
    // package lacks, and the other two come without theirs. The figures are those of Assimp's own
    // raw reading, from `assimp info -r` (Debian's assimp-utils 5.2.5) on each file alone in a
    // folder: meshes, vertices, faces, materials.
    const struct
    {
        const char* file;
        int meshes;
        int vertices;
        int faces;
        int materials;
    } files[] = {
        {"Collada/teapots.DAE", 3, 8928, 2976, 3},
        {"Collada/kwxport_test_vcolors.dae", 3, 36, 12, 3},
        {"Collada/earthCylindrical.DAE", 2, 5760, 1920, 1},
        {"OBJ/cube_mtllib_after_g.obj", 1, 36, 12, 2},
        {"OBJ/cube_usemtl.obj", 4, 36, 12, 4},
        {"OBJ/spider.obj", 19, 4104, 1368, 5},
    };
    for (const auto& f : files)
    {
        SCOPED_TRACE(f.file);
        const std::filesystem::path source = AssimpTestModelsDir() / f.file;
        const std::string entry = source.filename().string();
        const std::string address = ServeZipped(entry + ".zip", entry, FileBytes(source));
        const size_t recordsBefore = QZR::QZLogFile::GetInstance()->GetRecords().size();
        auto model = boost::make_shared<VXGeoModel>();
        ASSERT_TRUE(Call(model, "FromModelFile", {address}).convert_cast<bool>());

        auto meshes = Get(model, "Meshes").convert_cast<boost::shared_ptr<VXMeshes>>();
        const int count = Get(meshes, "Count").convert_cast<int>();
        int vertices = 0;
        int faces = 0;
        for (int i = 0; i < count; ++i)
        {
            auto mesh = Call(meshes, "GetItem", {i}).convert_cast<boost::shared_ptr<VXMesh>>();
            vertices +=
                static_cast<int>(Get(mesh, "Vertices").convert_cast<FB::VariantList>().size());
            faces += static_cast<int>(Get(mesh, "Indexes").convert_cast<FB::VariantList>().size());
        }
        EXPECT_EQ(f.meshes, count);
        EXPECT_EQ(f.vertices, vertices / 3);
        EXPECT_EQ(f.faces, faces / 3);
        EXPECT_EQ(f.materials, pageCounts(model).materials);

        // One record for each file not read, named by its last step.
        std::vector<std::string> named;
        for (const std::string& record :
             recordsSince(recordsBefore, "a model file names a file", ""))
        {
            const size_t open = record.find('"');
            const std::string name = record.substr(open + 1, record.find('"', open + 1) - open - 1);
            named.push_back(name.substr(name.find_last_of("/\\") + 1));
        }
        EXPECT_FALSE(named.empty());
        std::sort(named.begin(), named.end());
        EXPECT_EQ(named.end(), std::adjacent_find(named.begin(), named.end()))
            << ::testing::PrintToString(named);
    }
}

// A load that fails answers false, "DataName" holding the address, and leaves one record. When
// nothing arrives that the engine could read, the model stays as it was; a file that came but does
// not read leaves the model empty, "IsEmpty" being the page's signal. The engine model stays with
// its placement.
TEST_F(VXGeoModelTest, AFailedLoadAnswersFalseAndKeepsOrEmptiesTheModel)
{
    const std::string box = FileBytes(TestModelsDir() / "box.obj");
    const std::string glb = FileBytes(TestModelsDir() / "BoxTextured.glb");
    const std::string good = ServeZipped("good.zip", "box.obj", box);
    ASSERT_TRUE(writeFixture("models/picture.png", "a picture is no model"));
    auto model = boost::make_shared<VXGeoModel>();
    const struct
    {
        const char* what;
        std::string address;
        bool arrives; // a file of a type the engine reads came
    } failures[] = {
        {"no web address", "just some words", false},
        {"missing file", url("/models/nothing-here.zip"), false},
        {"archive without a model", ServeZipped("none.zip", "readme.txt", "no model"), false},
        {"a picture: no model reader", url("/models/picture.png"), false},
        {"truncated glb", ServeZipped("cut.zip", "cut.glb", glb.substr(0, glb.size() / 2)), true},
        {"malformed 3ds", ServeZipped("junk.zip", "junk.3ds", std::string(512, 'M')), true},
        {"glb bytes as ggm cut short",
         ServeZipped("cut-ggm.zip", "m.ggm", glb.substr(0, 40)),
         true},
        {"empty obj", ServeZipped("empty.zip", "empty.obj", ""), true},
    };
    for (const auto& f : failures)
    {
        SCOPED_TRACE(f.what);
        ASSERT_TRUE(Call(model, "FromModelFile", {good}).convert_cast<bool>());
        ASSERT_FALSE(Get(model, "IsEmpty").convert_cast<bool>());
        Set(model, "Position", boost::make_shared<VXPoint3D>(PLTX::PltxPoint3D(100, -50, 20)));
        auto* before = dynamic_cast<QZR::QZGeoModel*>(model->GetQZGeometry());
        ASSERT_NE(nullptr, before);
        const PLTX::PltxUnicodeString loadedName = before->GetGGMName();
        const int loadedMeshes =
            Get(Get(model, "Meshes").convert_cast<boost::shared_ptr<VXMeshes>>(), "Count")
                .convert_cast<int>();
        ASSERT_LT(0, loadedMeshes);

        QZR::QZLogFile::GetInstance()->ClearRecords();
        EXPECT_FALSE(Call(model, "FromModelFile", {f.address}).convert_cast<bool>());
        // One record of each failure; a file that came and does not read, the reader's.
        const auto records = QZR::QZLogFile::GetInstance()->GetRecords();
        ASSERT_EQ(1u, records.size());
        if (f.arrives)
        {
            EXPECT_EQ(0u, records[0].text.find("a model file is not read, ")) << records[0].text;
        }
        EXPECT_EQ(f.address, Get(model, "DataName").convert_cast<std::string>());
        EXPECT_EQ(f.arrives, Get(model, "IsEmpty").convert_cast<bool>());
        auto meshes = Get(model, "Meshes").convert_cast<boost::shared_ptr<VXMeshes>>();
        EXPECT_EQ(f.arrives ? 0 : loadedMeshes, Get(meshes, "Count").convert_cast<int>());
        EXPECT_EQ(before, model->GetQZGeometry());
        EXPECT_EQ(f.arrives ? PLTX::PltxUnicodeString() : loadedName, before->GetGGMName());
        auto at = Get(model, "Position").convert_cast<boost::shared_ptr<VXPoint3D>>();
        EXPECT_EQ(100.0, Get(at, "X").convert_cast<double>());
        EXPECT_EQ(-50.0, Get(at, "Y").convert_cast<double>());
        EXPECT_EQ(20.0, Get(at, "Z").convert_cast<double>());
    }
}

// Setting "Position" moves a model read from a file, and a placemark around one or around a
// point, with their boxes: "Position" reads the new place back and "Bounds" moves as far.
TEST_F(VXGeoModelTest, PositionMovesFileModelsAndPlacemarksWithTheirBounds)
{
    using Geometry = boost::shared_ptr<VXGeometry>;
    const std::string box = FileBytes(TestModelsDir() / "box.obj");
    const std::string address = ServeZipped("box.zip", "box.obj", box);
    const auto fileModel = [&]() -> Geometry
    {
        auto model = CreateGeometryByType(1201);
        EXPECT_TRUE(Call(model, "FromModelFile", {address}).convert_cast<bool>());
        return model;
    };
    const auto placemarkOf = [](const Geometry& inner) -> Geometry
    {
        auto placemark = CreateGeometryByType(108);
        Set(placemark, "Geometry", inner);
        return placemark;
    };
    const auto point = []() -> Geometry
    {
        auto point = CreateGeometryByType(101);
        Set(point, "X", 3.0);
        Set(point, "Y", 4.0);
        Set(point, "Z", 5.0);
        return point;
    };
    const struct
    {
        const char* kind;
        std::function<Geometry()> make;
    } cases[] = {
        {"model read from a file", fileModel},
        {"placemark of a model read from a file", [&] { return placemarkOf(fileModel()); }},
        {"placemark of a point", [&] { return placemarkOf(point()); }},
    };
    // x, y, z of a point, and left, top, right, bottom of a rectangle, as the page reads them.
    const auto coordinates = [](const FB::variant& point)
    {
        auto p = point.convert_cast<boost::shared_ptr<VXPoint3D>>();
        return std::vector<double>{Get(p, "X").convert_cast<double>(),
                                   Get(p, "Y").convert_cast<double>(),
                                   Get(p, "Z").convert_cast<double>()};
    };
    const auto edges = [](const Geometry& geometry)
    {
        auto r = Get(geometry, "Bounds").convert_cast<boost::shared_ptr<VXRectangle2D>>();
        std::vector<double> result;
        for (const char* edge : {"Left", "Top", "Right", "Bottom"})
            result.push_back(Get(r, edge).convert_cast<double>());
        return result;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        const Geometry geometry = c.make();
        ASSERT_TRUE(geometry);
        const std::vector<double> from = coordinates(Get(geometry, "Position"));
        const std::vector<double> bounds = edges(geometry);

        Set(geometry, "Position", boost::make_shared<VXPoint3D>(PLTX::PltxPoint3D(100, -50, 20)));
        const std::vector<double> to = coordinates(Get(geometry, "Position"));
        const double target[] = {100, -50, 20};
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(target[i], to[i], 1e-9) << "coordinate " << i;
        const double dx = 100 - from[0];
        const double dy = -50 - from[1];
        const std::vector<double> moved = edges(geometry);
        EXPECT_NEAR(bounds[0] + dx, moved[0], 1e-9);
        EXPECT_NEAR(bounds[1] + dy, moved[1], 1e-9);
        EXPECT_NEAR(bounds[2] + dx, moved[2], 1e-9);
        EXPECT_NEAR(bounds[3] + dy, moved[3], 1e-9);
    }
}

// An ".osgb" file is attached by path and not read; the model takes the base data it replaces.
TEST_F(VXGeoModelTest, AnAttachedFileIsTakenByPathWithTheBaseDataOfTheModelItReplaces)
{
    auto model = boost::make_shared<VXGeoModel>();
    Set(model, "ID", 42);
    Set(model, "ScaleX", 3.0);
    const std::string address = ServeZipped("tile.zip", "tile.osgb", "not read by the plug-in");
    ASSERT_TRUE(Call(model, "FromModelFile", {address}).convert_cast<bool>());
    auto* engine = dynamic_cast<QZR::QZGeoModel*>(model->GetQZGeometry());
    ASSERT_NE(nullptr, engine);
    EXPECT_FALSE(engine->GetAttachedFilePath().IsEmpty());
    EXPECT_EQ(engine->GetAttachedFilePath(), engine->GetGGMName());
    EXPECT_TRUE(Get(model, "IsEmpty").convert_cast<bool>());
    EXPECT_EQ(42, Get(model, "ID").convert_cast<int>());
    EXPECT_EQ(3.0, Get(model, "ScaleX").convert_cast<double>());
}

TEST_F(VXGeoModelTest, AnimationStateWritesFollowTheirRules)
{
    auto model = boost::make_shared<VXGeoModel>();
    auto fresh = boost::make_shared<VXAnimation>();
    Set(model, "AnimationState", fresh);
    EXPECT_TRUE(fresh->GetAutoRelease()) << "ignored before model data exists";

    ASSERT_TRUE(
        Call(model,
             "FromModelFile",
             {ServeZipped(
                 "anim.zip", "anim.dae", FileBytes(TestModelsDir() / "box_nested_animation.dae"))})
            .convert_cast<bool>());
    Set(model, "AnimationState", fresh);
    EXPECT_TRUE(fresh->GetAutoRelease()) << "ignored before the first read";

    auto own = Get(model, "AnimationState").convert_cast<boost::shared_ptr<VXAnimation>>();
    ASSERT_TRUE(own && own->GetQZAnimation());
    EXPECT_GT(Get(own, "Length").convert_cast<double>(), 0.0);
    EXPECT_FALSE(own->GetAutoRelease());
    Set(model, "AnimationState", own);
    EXPECT_EQ(own, Get(model, "AnimationState").convert_cast<boost::shared_ptr<VXAnimation>>());

    const int clips = QZR::QZAnimation::GetLiveInstances();
    Set(fresh, "EndTime", 7.5);
    Set(model, "AnimationState", fresh);
    EXPECT_FALSE(fresh->GetAutoRelease()) << "the model data holds it now";
    EXPECT_EQ(clips - 1, QZR::QZAnimation::GetLiveInstances()) << "the replaced clip is gone";
    EXPECT_EQ(0.0, Get(own, "Length").convert_cast<double>()) << "its wrapper reads nothing";
    auto read = Get(model, "AnimationState").convert_cast<boost::shared_ptr<VXAnimation>>();
    EXPECT_EQ(7.5, Get(read, "EndTime").convert_cast<double>());

    // A view is never installed.
    Set(model, "AnimationState", own);
    EXPECT_EQ(
        7.5,
        Get(Get(model, "AnimationState").convert_cast<boost::shared_ptr<VXAnimation>>(), "EndTime")
            .convert_cast<double>());
}

TEST_F(VXGeoModelTest, MeshesAreNewViewsAndTheNodeAnimationIsOneWrapper)
{
    auto model = boost::make_shared<VXGeoModel>();
    ASSERT_TRUE(Call(model,
                     "FromModelFile",
                     {ServeZipped("b.zip", "b.3ds", FileBytes(TestModelsDir() / "test1.3ds"))})
                    .convert_cast<bool>());
    auto first = Get(model, "Meshes").convert_cast<boost::shared_ptr<VXMeshes>>();
    auto second = Get(model, "Meshes").convert_cast<boost::shared_ptr<VXMeshes>>();
    EXPECT_NE(first, second);
    EXPECT_EQ(Get(first, "Count").convert_cast<int>(), Get(second, "Count").convert_cast<int>());
    using Node = boost::shared_ptr<VXNodeAnimation>;
    auto node = Get(model, "NodeAnimationState").convert_cast<Node>();
    EXPECT_EQ(node, Get(model, "NodeAnimationState").convert_cast<Node>());

    // A second load replaces the data: the old views read nothing and reach nothing freed.
    auto mesh = Call(first, "GetItem", {0}).convert_cast<boost::shared_ptr<VXMesh>>();
    ASSERT_TRUE(Call(model,
                     "FromModelFile",
                     {ServeZipped("c.zip", "c.obj", FileBytes(TestModelsDir() / "box.obj"))})
                    .convert_cast<bool>());
    EXPECT_EQ(0, Get(first, "Count").convert_cast<int>());
    EXPECT_TRUE(Get(mesh, "Vertices").convert_cast<FB::VariantList>().empty());
    EXPECT_TRUE(Call(first, "GetItem", {0}).is_null());
    EXPECT_EQ(0.0, Get(node, "Length").convert_cast<double>());
    EXPECT_NE(node, Get(model, "NodeAnimationState").convert_cast<Node>());
    auto fresh = Get(model, "Meshes").convert_cast<boost::shared_ptr<VXMeshes>>();
    EXPECT_EQ(1, Get(fresh, "Count").convert_cast<int>());
}

TEST_F(VXGeoModelTest, SetEmptyKeepsTheEngineModelAndCloneCopiesTheData)
{
    auto model = boost::make_shared<VXGeoModel>();
    const std::string address =
        ServeZipped("d.zip", "d.obj", FileBytes(TestModelsDir() / "box.obj"));
    ASSERT_TRUE(Call(model, "FromModelFile", {address}).convert_cast<bool>());
    auto clone = Call(model, "Clone").convert_cast<Model>();
    ASSERT_TRUE(clone);
    EXPECT_EQ(address, Get(clone, "DataName").convert_cast<std::string>());
    EXPECT_FALSE(Get(clone, "IsEmpty").convert_cast<bool>());

    QZR::QZGeometry* engine = model->GetQZGeometry();
    Call(model, "SetEmpty");
    EXPECT_EQ(engine, model->GetQZGeometry());
    EXPECT_EQ("", Get(model, "DataName").convert_cast<std::string>());
    EXPECT_TRUE(Get(model, "IsEmpty").convert_cast<bool>());
    EXPECT_FALSE(Get(clone, "IsEmpty").convert_cast<bool>()) << "the copy has its own data";
}

// Models, meshes, materials and animations dropped in any order free each engine object once.
TEST_F(VXGeoModelTest, DroppingModelsAndTheirPartsInAnyOrderFreesEverythingOnce)
{
    const int meshes = QZR::QZMesh::GetLiveInstances();
    const int materials = QZR::QZMaterial::GetLiveInstances();
    const int nodes = QZR::QZNodeAnimationInfo::GetLiveInstances();
    const std::string address =
        ServeZipped("e.zip", "e.dae", FileBytes(TestModelsDir() / "box_nested_animation.dae"));
    for (int order = 0; order < 3; ++order)
    {
        SCOPED_TRACE(order);
        auto model = boost::make_shared<VXGeoModel>();
        ASSERT_TRUE(Call(model, "FromModelFile", {address}).convert_cast<bool>());
        auto list = Get(model, "Meshes").convert_cast<boost::shared_ptr<VXMeshes>>();
        auto mesh = Call(list, "GetItem", {0}).convert_cast<boost::shared_ptr<VXMesh>>();
        auto material = Get(mesh, "Material");
        auto node = Get(model, "NodeAnimationState");
        auto animation = Get(model, "AnimationState");
        if (order == 0)
            model.reset();
        if (order == 1)
        {
            Call(list, "Clear");
            list.reset();
            model.reset();
        }
        mesh.reset();
        material = FB::variant();
        node = FB::variant();
        animation = FB::variant();
        list.reset();
        model.reset();
    }
    EXPECT_EQ(meshes, QZR::QZMesh::GetLiveInstances());
    EXPECT_EQ(materials, QZR::QZMaterial::GetLiveInstances());
    EXPECT_EQ(nodes, QZR::QZNodeAnimationInfo::GetLiveInstances());
}

namespace
{
// The positions of the first mesh as the page reads them; empty without one.
std::vector<float> firstMeshVertices(const Model& model)
{
    auto meshes = Get(model, "Meshes").convert_cast<boost::shared_ptr<VXMeshes>>();
    auto mesh = meshes ? Call(meshes, "GetItem", {0}).convert_cast<boost::shared_ptr<VXMesh>>()
                       : boost::shared_ptr<VXMesh>();
    std::vector<float> vertices;
    if (mesh)
    {
        for (const FB::variant& value : Get(mesh, "Vertices").convert_cast<FB::VariantList>())
            vertices.push_back(value.convert_cast<float>());
    }
    return vertices;
}
} // namespace

// A model reads only what came with it. One fetched as one file lies among every other plain
// download and reads no other file: a binary glTF naming another site's cached route file, or a
// glTF naming a file inside another site's unpacked archive, does not load through
// "FromModelFile" nor through "FromFile", and the page never reads those bytes. A zipped model
// reads its own folder only: a buffer named by ".." steps to another archive or elsewhere
// makes it fail; a material library elsewhere is taken as missing and the model loads without
// it. Each refused file has a log record.
TEST_F(VXGeoModelTest, AModelReadsOnlyWhatCameWithIt)
{
    // What other sites' pages had fetched: a route file among the plain downloads, and an
    // archive unpacked in its folder.
    ASSERT_TRUE(writeFixture("other/tour.fpf", TriangleBytes(100)));
    ASSERT_TRUE(
        writeZip(fixtureRoot() / "other" / "house.zip",
                 {{"house.gltf", TriangleGltf("house.bin")}, {"house.bin", TriangleBytes(200)}}));
    const std::string tourAddress = url("/other/tour.fpf");
    const std::string houseAddress = url("/other/house.zip");
    ASSERT_FALSE(DownloadToCache(tourAddress).file.IsEmpty());
    ASSERT_FALSE(DownloadToCache(houseAddress).file.IsEmpty());
    const std::string tour = CachedFileName(StdStringToUnicode(tourAddress)).ToStd() + ".fpf";
    const std::string house =
        CachedFileName(StdStringToUnicode(houseAddress)).ToStd() + "/house.bin";

    TemporaryFolder elsewhere("gavrona-secret");
    ASSERT_TRUE(elsewhere.ok());
    const std::filesystem::path secret = elsewhere.path() / "secret.bin";
    std::ofstream(secret, std::ios::binary) << TriangleBytes(100);
    std::ofstream(elsewhere.path() / "secret.mtl") << "newmtl secret\nKd 1 0 0\n";
    std::string up;
    for (int i = 0; i < 40; ++i)
        up += "../";
    up += secret.relative_path().string();
    const std::string upMtl = up.substr(0, up.size() - 3) + "mtl";
    const std::string obj = "mtllib " + upMtl + "\nv 0 1 2\nv 3 4 5\nv 6 7 8\nf 1 2 3\n";
    auto served = [&](const std::string& name, const std::string& content)
    {
        EXPECT_TRUE(writeFixture("models/" + name, content));
        return url("/models/" + name);
    };
    ASSERT_TRUE(writeZip(fixtureRoot() / "models" / "beside.zip",
                         {{"m.gltf", TriangleGltf("m.bin")}, {"m.bin", TriangleBytes(0)}}));

    const struct
    {
        const char* what;
        std::string address;
        bool loads;
        std::string refused; // the file a log record names as one the model may not read
    } cases[] = {
        {"a plain ggm naming a cached route file",
         served("tour.ggm", GlbWithBufferBeside(tour)),
         false,
         tour},
        {"a plain glTF naming a file of another archive",
         served("house.gltf", TriangleGltf(house)),
         false,
         "house.bin"},
        {"a plain glTF naming a file elsewhere", served("up.gltf", TriangleGltf(up)), false, up},
        {"a zipped glTF naming a file of another archive",
         ServeZipped("house-up.zip", "m.gltf", TriangleGltf("../" + house)),
         false,
         "house.bin"},
        {"a zipped glTF naming a file elsewhere",
         ServeZipped("up-gltf.zip", "m.gltf", TriangleGltf(up, up)),
         false,
         up},
        {"a zipped OBJ with its material library elsewhere",
         ServeZipped("up-obj.zip", "m.obj", obj),
         true,
         "secret.mtl"},
        {"a zipped glTF with its buffer beside it", url("/models/beside.zip"), true, ""},
        {"a plain glb with its buffer in its own chunk",
         served("chunk.glb", Glb(TriangleGltf(""), TriangleBytes(0))),
         true,
         ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const size_t recordsBefore = QZR::QZLogFile::GetInstance()->GetRecords().size();
        auto model = boost::make_shared<VXGeoModel>();
        EXPECT_EQ(c.loads, Call(model, "FromModelFile", {c.address}).convert_cast<bool>());
        EXPECT_EQ(!c.loads, Get(model, "IsEmpty").convert_cast<bool>());
        const std::vector<float> expected =
            c.loads ? std::vector<float>{0, 1, 2, 3, 4, 5, 6, 7, 8} : std::vector<float>();
        EXPECT_EQ(expected, firstMeshVertices(model));
        auto* engine = dynamic_cast<QZR::QZGeoModel*>(model->GetQZGeometry());
        for (uint32_t m = 0; c.loads && m < engine->GetModelDataInfo()->GetMaterials().GetSize();
             ++m)
            EXPECT_NE("secret",
                      engine->GetModelDataInfo()->GetMaterials().GetAt(m)->GetName().ToStd());

        auto node = boost::make_shared<VXModel>();
        EXPECT_EQ(c.loads, Call(node, "FromFile", {c.address}).convert_cast<bool>());
        EXPECT_EQ(c.loads ? 1u : 0u, node->GetModelNode()->GetModelData().GetMeshes().GetSize());

        const size_t refusals = c.refused.empty() ? 0u : 2u; // one for each of the two reads
        EXPECT_EQ(
            refusals,
            recordsSince(recordsBefore, "may not read", c.refused.empty() ? "" : c.refused).size());
    }
}

// Models that nest 30,000 nodes deep, declare ten million faces or reach past their data are
// refused on the page's thread with the failure value; the process lives and loads the next.
TEST_F(VXGeoModelTest, DeepOrHugeModelsAreRefusedAndTheNextOneLoads)
{
    std::string faces = TriangleGltf("");
    faces.replace(faces.find(R"({"POSITION":0})"), 14, R"({"POSITION":0},"indices":1)");
    faces.replace(faces.rfind("}]}"),
                  3,
                  R"(},{"bufferView":0,"componentType":5125,"count":30000000,"type":"SCALAR"}]})");
    std::string range = TriangleGltf("");
    range.replace(range.find(R"("count":3)"), 9, R"("count":3000)");
    const std::string triangle = TriangleBytes(0);
    const struct
    {
        const char* what;
        std::string address;
    } cases[] = {
        {"deep nodes", ServeZipped("deep.zip", "deep.glb", Glb(NestedNodesGltf(30000), triangle))},
        {"ten million faces", ServeZipped("faces.zip", "faces.glb", Glb(faces, triangle))},
        {"accessor out of range", ServeZipped("range.zip", "range.glb", Glb(range, triangle))},
    };
    auto model = boost::make_shared<VXGeoModel>();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Call(model, "FromModelFile", {c.address}).convert_cast<bool>());
        EXPECT_TRUE(Get(model, "IsEmpty").convert_cast<bool>());
    }
    ASSERT_TRUE(Call(model,
                     "FromModelFile",
                     {ServeZipped("fine.zip", "fine.glb", Glb(NestedNodesGltf(100), triangle))})
                    .convert_cast<bool>());
    EXPECT_EQ((std::vector<float>{0, 1, 2, 3, 4, 5, 6, 7, 8}), firstMeshVertices(model));
}
