/*
 * Tests the scripting wrapper of a whole 3D scene against a fake engine. The tests cover attaching
 * and detaching, which object properties are kept and which are fresh copies, and how the camera
 * converts between the page's degrees and the engine's radians. They also cover clip-distance
 * checks, spherical distance, splitters, closing, writing scene images inside the page's folder,
 * and the value every call gives once detached. Most tests use the scene fixture, whose engine
 * scene, camera and 800 by 600 view are ready. Engine call journals and live-instance counters let
 * tests check call order and that engine objects are released.
 */
#include "SceneFixture.h"
#include "TemporaryCacheRoot.h"

#include <Camera/VXCamera.h>
#include <Camera/VXFlyManager.h>
#include <Camera/VXFlyingOperator.h>
#include <Geometry/GeometryClasses.h>
#include <Geometry/VXGeometry.h>
#include <Geometry/VXPoint2D.h>
#include <Geometry/VXPoint3D.h>
#include <Geometry/VXRectangle2D.h>
#include <KoFileParser/QZExchangeParams.h>
#include <KoFileParser/QZFileParseToolkit.h>
#include <KoGeometry3D/QZGeoModel.h>
#include <KoRender/QZGlobalGrid.h>
#include <KoRender/QZImageData.h>
#include <KoRender/QZScale.h>
#include <KoRender/QZSplitter.h>
#include <KoScene/QZFlyManager.h>
#include <KoScene/QZLatLongGrid.h>
#include <KoScene/QZRenderParam.h>
#include <Layers/VXLayer3Ds.h>
#include <Layers/VXTerrainLayers.h>
#include <Scene/VXScene.h>
#include <Scene/VXSplitter.h>
#include <algorithm>
#include <boost/make_shared.hpp>
#include <cmath>
#include <filesystem>
#include <firebreath/PluginWindowWin.h>
#include <gtest/gtest.h>
#include <limits>
#include <stb_image.h>

namespace
{
using namespace gavrona::testsupport;
using Kind = FB::JSAPIAuto::MemberKind;

constexpr double kPi = 3.14159265358979323846;
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(VXSceneTest, RegistersItsScriptNamesInOrder)
{
    // Names and their kinds are compared in registration order, so a reordered or renamed
    // registration fails here.
    ExpectScriptNames(VXScene(),
                      {
                          {"Name", kGetSet},
                          {"TrackingLayer3D", kGet},
                          {"ScreenLayer3D", kGet},
                          {"TerrainLayers", kGet},
                          {"FlyingOperator", kGet},
                          {"Layer3Ds", kGet},
                          {"Camera", kGetSet},
                          {"Atmosphere", kGet},
                          {"FirstPersonCamera", kGetSet},
                          {"TerrainExaggeration", kGetSet},
                          {"CurrentScale", kGet},
                          {"ViewWndWidth", kGet},
                          {"ViewWndHeight", kGet},
                          {"FlyManager", kGet},
                          {"AutoLockOffset", kGetSet},
                          {"Bounds", kGetSet},
                          {"IsFirstPersonView", kGetSet},
                          {"Fov", kGetSet},
                          {"GlobalImage", kGet},
                          {"Underground", kGet},
                          {"Stereo", kGet},
                          {"Sun", kGet},
                          {"SceneOption", kGet},
                          {"CollisionDetection", kGetSet},
                          {"CollisionDistanceThreshold", kGetSet},
                          {"WalkingMode", kGetSet},
                          {"MultiViewportMode", kGetSet},
                          {"CameraNearClipDistance", kGetSet},
                          {"CameraFarClipDistance", kGetSet},
                          {"Refresh", kMethod},
                          {"ViewEntire", kMethod},
                          {"Close", kMethod},
                          {"Open", kMethod},
                          {"SetRefreshRaster", kMethod},
                          {"ResetTerrain", kMethod},
                          {"GetAverageFPS", kMethod},
                          {"GetViewProjectMatrixState", kMethod},
                          {"GetHeight", kMethod},
                          {"GetAltitude", kMethod},
                          {"SetAutoLockTarget", kMethod},
                          {"UnLockTarget", kMethod},
                          {"OutputSceneToFile", kMethod},
                          {"SetConfigueDownType", kMethod},
                          {"GetSplitter", kMethod},
                          {"AddSplitter", kMethod},
                          {"RemoveSplitter", kMethod},
                          {"SplitterCount", kMethod},
                          {"ComputeSphericalDistance", kMethod},
                      });
}

// One fake engine scene on one window.
class VXSceneAttachTest : public ::testing::Test
{
protected:
    // Builds a root, one engine scene on a 100 by 100 window and an editor window; the tests
    // attach a fresh VXScene to these by hand instead of using the scene fixture.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.Initialize(nullptr));
        m_engineScene = m_root.CreateScene(m_window.getHWND(), nullptr);
        ASSERT_NE(m_engineScene, nullptr);
        m_editor = std::make_unique<QZR::QZSceneEditorWnd>(m_engineScene);
    }

    // Declared first, so it is destroyed last, after the root and the scene made on its handle.
    FB::PluginWindowWin m_window{100, 100};
    QZR::QZRoot3D m_root;
    QZR::QZScene3D* m_engineScene = nullptr;
    std::unique_ptr<QZR::QZSceneEditorWnd> m_editor;
};

TEST_F(VXSceneAttachTest, AttachMakesTheCollectionsOnceAndDetachTakesTheEngineBack)
{
    auto scene = boost::make_shared<VXScene>();
    // With no engine scene set, the collection properties read as null.
    EXPECT_TRUE(scene->GetProperty("Layer3Ds").is_null());
    EXPECT_TRUE(scene->GetProperty("TerrainLayers").is_null());

    scene->SetQZScene3D(m_engineScene);
    scene->SetSceneEditorWnd(m_editor.get());
    // The engine scene and the editor are set before Attach, which builds both collections over
    // that engine scene.
    scene->Attach();
    auto layers = scene->GetProperty("Layer3Ds").convert_cast<boost::shared_ptr<VXLayer3Ds>>();
    auto terrain =
        scene->GetProperty("TerrainLayers").convert_cast<boost::shared_ptr<VXTerrainLayers>>();
    ASSERT_TRUE(layers);
    ASSERT_TRUE(terrain);
    EXPECT_EQ(m_engineScene, layers->GetQZScene3D());
    EXPECT_EQ(m_engineScene, terrain->GetQZScene3D());
    // A second Attach must keep the collections already made, since a page may still hold them.
    scene->Attach();
    EXPECT_EQ(layers, scene->GetLayer3Ds()) << "the page keeps getting the same collection";
    EXPECT_EQ(terrain, scene->GetTerrainLayers());

    // Detach clears the engine pointers in the scene and in both collections, but keeps the
    // collection objects.
    scene->Detach();
    EXPECT_EQ(nullptr, scene->GetQZScene3D());
    EXPECT_EQ(nullptr, scene->GetSceneEditorWnd());
    EXPECT_EQ(nullptr, layers->GetQZScene3D());
    EXPECT_EQ(nullptr, terrain->GetQZScene3D());
    EXPECT_EQ(layers, scene->GetLayer3Ds()) << "a page holding the collections keeps them";

    // shutdown drops an engine scene even when it was set without Attach.
    scene->SetQZScene3D(m_engineScene);
    scene->shutdown();
    EXPECT_EQ(nullptr, scene->GetQZScene3D());
}

using VXSceneTestF = SceneFixture;

TEST_F(VXSceneTestF, ObjectPropertiesGiveTheSameObjectOrANewOneAsTheirKindSays)
{
    // same is true where every read returns one kept object, and false where each read builds a
    // fresh object, so two reads differ.
    const struct
    {
        const char* name;
        bool same;
    } cases[] = {
        {"Sun", true},
        {"Stereo", true},
        {"SceneOption", true},
        {"FlyingOperator", true},
        {"FlyManager", true},
        {"TrackingLayer3D", true},
        {"ScreenLayer3D", true},
        {"Layer3Ds", true},
        {"TerrainLayers", true},
        {"Camera", true},
        {"FirstPersonCamera", true},
        {"Atmosphere", false},
        {"GlobalImage", false},
        {"Underground", false},
        {"Bounds", false},
        {"AutoLockOffset", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both reads are converted to the common script-object pointer, so properties of any type
        // can be compared by identity.
        const FB::JSAPIPtr first = Get(m_scene, c.name).convert_cast<FB::JSAPIPtr>();
        const FB::JSAPIPtr second = Get(m_scene, c.name).convert_cast<FB::JSAPIPtr>();
        ASSERT_TRUE(first);
        ASSERT_TRUE(second);
        EXPECT_EQ(c.same, first == second);
    }

    // The flight objects are tied to the engine scene they were made on.
    EXPECT_EQ(m_engineScene, Part<VXFlyingOperator>("FlyingOperator")->GetQZScene3D());
    auto flyManager = Part<VXFlyManager>("FlyManager");
    EXPECT_EQ(m_engineScene, flyManager->GetQZFlyManager()->GetScene());

    // Detached, the scene hands out no part, and the flight objects let the scene go.
    m_scene->Detach();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) != "Layer3Ds" && std::string(c.name) != "TerrainLayers")
        {
            EXPECT_TRUE(Get(m_scene, c.name).is_null());
        }
    }
    // Detach also clears the fly manager's engine scene, so it no longer refers to it.
    EXPECT_EQ(nullptr, flyManager->GetQZFlyManager()->GetScene());
    EXPECT_EQ(1, QZR::QZFlyManager::GetLiveInstances()) << "the page's object keeps its own";
}

// A camera set and read back in the two kinds of scene: the engine gets radians for angles (and
// for places only on a globe), the page's object keeps its degrees.
struct CameraCase
{
    const char* what;
    int sceneType;
    // Longitude and latitude the engine must hold once 90 and 30 degrees are set: radians on a
    // globe, the same degrees on a plane.
    double engineLongitude;
    double engineLatitude;
};

// gtest prints a case with this, so failure messages show its name instead of raw bytes.
void PrintTo(const CameraCase& c, std::ostream* out)
{
    *out << c.what;
}

class VXSceneCameraTest : public SceneFixture, public ::testing::WithParamInterface<CameraCase>
{
};

TEST_P(VXSceneCameraTest, SetAndReadBackKeepThePagesDegrees)
{
    const CameraCase& c = GetParam();
    // The engine scene takes the case's type before the camera is set, because that type decides
    // whether places are converted.
    m_engineScene->SetType(c.sceneType);
    auto camera = boost::make_shared<VXCamera>();
    Set(camera, "Longitude", 90.0);
    Set(camera, "Latitude", 30.0);
    Set(camera, "Altitude", 1500.0);
    Set(camera, "Tilt", 45.0);
    Set(camera, "Heading", 270.0);
    Set(camera, "AltitudeMode", 2);

    Set(m_scene, "Camera", FB::variant(camera));
    QZR::QZCameraState engine;
    // The engine's camera state is read directly, to check the units it stores.
    m_camera->GetCameraState(&engine);
    EXPECT_DOUBLE_EQ(c.engineLongitude, engine.dLongitude);
    EXPECT_DOUBLE_EQ(c.engineLatitude, engine.dLatitude);
    EXPECT_DOUBLE_EQ(1500.0, engine.dAltitude);
    // Tilt 45 degrees becomes pi/4 and heading 270 becomes 1.5 pi in both kinds of scene.
    EXPECT_DOUBLE_EQ(kPi / 4, engine.dTilt);
    EXPECT_DOUBLE_EQ(kPi * 1.5, engine.dHeading);
    EXPECT_EQ(2, engine.nAltitudeMode);
    EXPECT_EQ(90.0, Get(camera, "Longitude").convert_cast<double>()) << "the page's degrees";
    EXPECT_EQ(45.0, Get(camera, "Tilt").convert_cast<double>());

    // Reading gives the same object, filled from the engine in degrees.
    auto read = Part<VXCamera>("Camera");
    EXPECT_EQ(camera, read);
    // The tolerance allows for the round trip through radians, which need not give back the
    // degrees exactly.
    EXPECT_NEAR(90.0, read->GetLongitude(), 1e-9);
    EXPECT_NEAR(30.0, read->GetLatitude(), 1e-9);
    EXPECT_NEAR(270.0, read->GetHeading(), 1e-9);

    // The first-person camera carries its altitude in the record's second altitude.
    auto firstPerson = boost::make_shared<VXCamera>();
    // Copying the whole state makes the first-person camera match the main one except in its
    // altitude.
    firstPerson->GetCameraState() = camera->GetCameraState();
    Set(firstPerson, "Altitude", 1.75);
    Set(m_scene, "FirstPersonCamera", FB::variant(firstPerson));
    m_camera->GetFirstPersonCameraState(&engine);
    EXPECT_DOUBLE_EQ(1.75, engine.dSecondAltitude);
    // Tilt is still converted to radians for the first-person camera.
    EXPECT_DOUBLE_EQ(kPi / 4, engine.dTilt);
    EXPECT_EQ(90.0, firstPerson->GetLongitude());
    // The engine state is changed directly; reading the property afterwards shows the kept object
    // is refilled from the engine.
    engine.dSecondAltitude = 2.5;
    m_camera->SetFirstPersonCameraState(&engine);
    auto firstPersonRead = Part<VXCamera>("FirstPersonCamera");
    EXPECT_EQ(firstPerson, firstPersonRead);
    EXPECT_DOUBLE_EQ(2.5, firstPersonRead->GetAltitude());
    EXPECT_NEAR(45.0, firstPersonRead->GetTilt(), 1e-9);

    // Something else than a camera changes nothing.
    Set(m_scene, "Camera", FB::variant(nullptr));
    EXPECT_EQ(camera, Part<VXCamera>("Camera"));
}

// The globe case expects pi/2 and pi/6 radians, and the plane case the degrees unchanged. The
// lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(SceneKinds,
                         VXSceneCameraTest,
                         ::testing::Values(CameraCase{"globe", 0, kPi / 2, kPi / 6},
                                           CameraCase{"plane", 2, 90.0, 30.0}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(VXSceneTestF, ClipDistancesIgnoreValuesThatCannotBeDistances)
{
    // Starting from near 1 and far 1000, the cases trace as follows. Zero, negative, 1e-11, NaN
    // and infinity are refused. Near 2.5 and then 5000 are taken, even past the far plane. Far 2.0
    // is refused because near is 2.5 by then, while far 2.5, equal to near, is taken.
    m_camera->SetNearDist(1.0);
    m_camera->SetFarDist(1000.0);
    const struct
    {
        const char* name;
        double value;
        bool taken;
    } cases[] = {
        {"CameraNearClipDistance", 0.0, false},
        {"CameraNearClipDistance", -2.0, false},
        {"CameraNearClipDistance", 1e-11, false},
        {"CameraNearClipDistance", kNaN, false},
        {"CameraNearClipDistance", kInf, false},
        {"CameraNearClipDistance", 2.5, true},
        {"CameraNearClipDistance", 5000.0, true}, // beyond the far plane
        {"CameraNearClipDistance", 2.5, true},
        {"CameraFarClipDistance", 0.0, false},
        {"CameraFarClipDistance", -5.0, false},
        {"CameraFarClipDistance", 2.0, false}, // below the near plane
        {"CameraFarClipDistance", kNaN, false},
        {"CameraFarClipDistance", kInf, false},
        {"CameraFarClipDistance", 2.5, true},
        {"CameraFarClipDistance", 8000.0, true},
    };
    // Cases run in order, and each expectation depends on the planes the earlier cases left.
    for (const auto& c : cases)
    {
        const bool nearPlane = std::string(c.name) == "CameraNearClipDistance";
        SCOPED_TRACE(std::string(c.name) + " = " + std::to_string(c.value));
        const double nearBefore = m_camera->GetNearDist();
        const double farBefore = m_camera->GetFarDist();
        // The journal is cleared per case, so exactly one camera update is expected after a taken
        // value and none after a refused one.
        QZR::QZCallJournal::Clear();
        Set(m_scene, c.name, c.value);
        // A taken value changes only its own plane; a refused one leaves both planes as they were.
        EXPECT_EQ(c.taken && nearPlane ? c.value : nearBefore, m_camera->GetNearDist());
        EXPECT_EQ(c.taken && !nearPlane ? c.value : farBefore, m_camera->GetFarDist());
        // The properties read back the engine camera's values in every case.
        EXPECT_EQ(m_camera->GetNearDist(),
                  Get(m_scene, "CameraNearClipDistance").convert_cast<double>());
        EXPECT_EQ(m_camera->GetFarDist(),
                  Get(m_scene, "CameraFarClipDistance").convert_cast<double>());
        EXPECT_EQ(c.taken ? std::vector<std::string>{"QZCameraWorld::Update"}
                          : std::vector<std::string>{},
                  Journal())
            << "every frustum change is followed by the camera's update";
    }

    // "CollisionDistanceThreshold" ignores 0 too.
    Set(m_scene, "CollisionDistanceThreshold", 3.0);
    Set(m_scene, "CollisionDistanceThreshold", 0.0);
    EXPECT_EQ(3.0, Get(m_scene, "CollisionDistanceThreshold").convert_cast<double>());
}

// Great-circle distance by the haversine formula, for comparison.
double haversine(double longitude1, double latitude1, double longitude2, double latitude2)
{
    // Degrees to radians.
    const double k = kPi / 180.0;
    const double dLatitude = (latitude2 - latitude1) * k;
    const double dLongitude = (longitude2 - longitude1) * k;
    const double a = std::sin(dLatitude / 2) * std::sin(dLatitude / 2) +
                     std::cos(latitude1 * k) * std::cos(latitude2 * k) * std::sin(dLongitude / 2) *
                         std::sin(dLongitude / 2);
    // The central angle from the haversine term, times a radius of 6378137.0. For example, 0,0 to
    // 90,0 gives a = 0.5, an angle of pi/2, and about 10018754.
    return 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a)) * 6378137.0;
}

TEST_F(VXSceneTestF, SphericalDistanceMatchesTheHaversineFormula)
{
    const struct
    {
        double longitude1, latitude1, longitude2, latitude2;
    } places[] = {
        {0, 0, 90, 0},
        {116.39, 39.9, 121.47, 31.23},
        {-74.0, 40.7, 139.7, 35.7},
        {-90, 0, 270, 0},      // both longitudes become 270
        {720, 10, 360, 10},    // 720 is taken as 360
        {-360, 5, 0, 5},       // -360 is taken as 0
        {179.5, 0, -179.5, 0}, // across the date line
        {10, 89.9, 190, 89.9}, // across the pole
        {-725.25, -33.9, 18.4, -33.9},
        {0, 0, 180, 0},
    };
    // Each result must lie within 0.5 of the haversine value. The formula copes with wrapped
    // longitudes by itself, since it uses the sine of half the difference: -90 and 270 differ by
    // 360, half is 180 degrees, and its sine is about 0.
    for (const auto& p : places)
    {
        SCOPED_TRACE(testing::Message() << p.longitude1 << "," << p.latitude1 << " to "
                                        << p.longitude2 << "," << p.latitude2);
        auto first = boost::make_shared<VXPoint2D>(PLTX::PltxPoint2D(p.longitude1, p.latitude1));
        auto second = boost::make_shared<VXPoint2D>(PLTX::PltxPoint2D(p.longitude2, p.latitude2));
        const double distance =
            Call(m_scene, "ComputeSphericalDistance", {first, second}).convert_cast<double>();
        EXPECT_NEAR(haversine(p.longitude1, p.latitude1, p.longitude2, p.latitude2), distance, 0.5);
    }

    // Whole turns are taken off at once, however many there are.
    auto manyTurns = boost::make_shared<VXPoint2D>(PLTX::PltxPoint2D(360.0e12 + 90.0, 0));
    auto ninety = boost::make_shared<VXPoint2D>(PLTX::PltxPoint2D(90.0, 0));
    // Exactly 0.0 is expected: 360e12 + 90 is an integer far below 2^53, so the double holds it
    // exactly and taking off whole turns can land exactly on 90.
    EXPECT_EQ(0.0, m_scene->ComputeSphericalDistance(manyTurns, ninety));

    // Places that are no places, and a missing point, give -1.
    const double notFinite[] = {kInf, -kInf, kNaN};
    for (double value : notFinite)
    {
        SCOPED_TRACE(value);
        // A bad longitude and a bad latitude are tried on separate points, each paired with a
        // valid one.
        auto bad = boost::make_shared<VXPoint2D>(PLTX::PltxPoint2D(value, 0));
        auto badLatitude = boost::make_shared<VXPoint2D>(PLTX::PltxPoint2D(0, value));
        EXPECT_EQ(-1.0, m_scene->ComputeSphericalDistance(bad, ninety));
        EXPECT_EQ(-1.0, m_scene->ComputeSphericalDistance(ninety, badLatitude));
    }
    EXPECT_EQ(-1.0,
              Call(m_scene, "ComputeSphericalDistance", {FB::variant(nullptr), ninety})
                  .convert_cast<double>());
    // After Detach even valid points give -1, so the result depends on an attached engine scene
    // and not only on the points.
    m_scene->Detach();
    EXPECT_EQ(-1.0, m_scene->ComputeSphericalDistance(ninety, ninety));
}

TEST_F(VXSceneTestF, SplittersAreAddedReadAndRemovedByName)
{
    // The same name is added twice.
    auto first =
        Call(m_scene, "AddSplitter", {"left"}).convert_cast<boost::shared_ptr<VXSplitter>>();
    auto second =
        Call(m_scene, "AddSplitter", {"left"}).convert_cast<boost::shared_ptr<VXSplitter>>();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first, second) << "each call gives a new object";
    EXPECT_EQ(first, Call(m_scene, "GetSplitter", {"left"}).convert_cast<FB::JSAPIPtr>())
        << "the scene keeps the first";
    EXPECT_EQ(1, Call(m_scene, "SplitterCount").convert_cast<int>()) << "one engine splitter";
    // The ratio is set through the second object and read through the first, so both drive the one
    // engine splitter.
    Set(second, "SplitRatio", 0.25);
    EXPECT_EQ(0.25, Get(first, "SplitRatio").convert_cast<double>()) << "both show it";
    EXPECT_TRUE(Call(m_scene, "GetSplitter", {"right"}).is_null());
    // An empty name gives no splitter.
    EXPECT_TRUE(Call(m_scene, "AddSplitter", {""}).is_null());

    Call(first, "CallBack");
    EXPECT_TRUE(Call(m_scene, "RemoveSplitter", {"left"}).convert_cast<bool>());
    // Removing by name deletes the engine splitter: none is left alive.
    EXPECT_EQ(0, QZR::QZSplitter::GetLiveInstances());
    EXPECT_EQ(0, Call(m_scene, "SplitterCount").convert_cast<int>());
    EXPECT_TRUE(Call(m_scene, "GetSplitter", {"left"}).is_null());
    // Both wrappers outlive the engine splitter; they must read zero and false and ignore writes.
    for (const auto& splitter : {first, second})
    {
        EXPECT_EQ(0.0, Get(splitter, "SplitRatio").convert_cast<double>());
        EXPECT_FALSE(Get(splitter, "IsVisible").convert_cast<bool>());
        Set(splitter, "SplitterOrientation", 1);
        EXPECT_EQ(0, Get(splitter, "SplitterOrientation").convert_cast<int>());
    }
    EXPECT_FALSE(Call(m_scene, "RemoveSplitter", {"left"}).convert_cast<bool>())
        << "the engine's answer for a name it does not have";
}

TEST_F(VXSceneTestF, CloseEmptiesTheSceneInItsOrder)
{
    Set(m_scene, "Name", "harbour");
    // The name and grid visibility are set first, so Close has something to reset in each; the
    // journal is then cleared so that only Close's calls are recorded.
    m_engineScene->GetLatLongGrid()->SetVisible(true);
    QZR::QZCallJournal::Clear();

    Call(m_scene, "Close");

    const std::vector<std::string> expected = {
        "QZScene3D::Reset",
        "QZScene3D::SetDrawMode(1)",
        "QZScene3D::SetName()",
        "QZLatLongGrid::SetVisible(false)",
        "QZScene3D::Refresh",
    };
    // The layer collection's own steps come between the grid and the last refresh.
    const std::vector<std::string> journal = Journal();
    // Only the expected scene calls are kept, with back-to-back repeats folded into one. This
    // checks their order while ignoring the layer collection's calls in between; for example, two
    // Refresh entries in a row count once.
    std::vector<std::string> sceneCalls;
    for (const std::string& entry : journal)
    {
        if (std::find(expected.begin(), expected.end(), entry) != expected.end() &&
            (sceneCalls.empty() || sceneCalls.back() != entry))
            sceneCalls.push_back(entry);
    }
    EXPECT_EQ(expected, sceneCalls);
    ASSERT_FALSE(journal.empty());
    // The full journal, not only the filtered one, must end with Refresh.
    EXPECT_EQ("QZScene3D::Refresh", journal.back());
    EXPECT_EQ("", Get(m_scene, "Name").convert_cast<std::string>());
    EXPECT_EQ(1, m_engineScene->GetDrawMode());
    EXPECT_FALSE(m_engineScene->GetLatLongGrid()->IsVisible());
    // Close leaves a refresh pending in the engine.
    EXPECT_TRUE(m_engineScene->m_bNeedRefresh);
}

TEST_F(VXSceneTestF, SceneImagesAreWrittenOnlyIntoThePagesFolder)
{
    // A temporary cache root gives the page a folder of its own; relative names resolve inside it,
    // and files are looked for there.
    TemporaryCacheRoot cache;
    const std::filesystem::path exports = cache.pageFolder();
    const std::filesystem::path outside = Path("tmp/outside.ppm");
    const struct
    {
        std::string path;
        int type;
        // These switches make the engine's frame read or the file save fail; file is where the
        // output would land.
        bool bufferFails;
        bool saveFails;
        bool written;
        std::filesystem::path file;
    } cases[] = {
        {"shot.ppm", 3, false, false, true, exports / "shot.ppm"},
        {(exports / "full.ppm").string(), 1, false, false, true, exports / "full.ppm"},
        {(exports / "sub" / ".." / "normal.ppm").string(),
         1,
         false,
         false,
         true,
         exports / "normal.ppm"},
        {outside.string(), 3, false, false, false, outside},
        {(exports / ".." / "escape.ppm").string(),
         3,
         false,
         false,
         false,
         cache.root() / "escape.ppm"},
        {"../escape.ppm", 3, false, false, false, cache.root() / "escape.ppm"},
        {"../beside.ppm", 3, false, false, false, cache.root() / "exports" / "beside.ppm"},
        {(cache.root() / "exports" / "beside.ppm").string(),
         3,
         false,
         false,
         false,
         cache.root() / "exports" / "beside.ppm"},
        {"sub/deeper.ppm", 3, false, false, false, exports / "sub" / "deeper.ppm"},
        {"", 3, false, false, false, exports},
        {"unknown.ppm", 99, false, false, false, exports / "unknown.ppm"},
        {"nobuffer.ppm", 3, true, false, false, exports / "nobuffer.ppm"},
        {"nosave.ppm", 3, false, true, false, exports / "nosave.ppm"},
    };
    // Taken: a plain name, an absolute path inside the folder, and a path whose '..' comes back
    // into it. Refused: anything outside, names that climb out with '..' (the page folder sits
    // directly under 'exports', so '../beside.ppm' lands in 'exports'), a name in a subfolder, an
    // empty name, the unknown type 99, and either engine failure.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        // The failure switches are turned off right after the call, so a failed expectation never
        // leaves a failure on for later cases.
        QZR::QZScene3D::SetBufferDataFails(c.bufferFails);
        QZR::QZFileParseToolkit::SetSaveFails(c.saveFails);
        const bool written =
            Call(m_scene, "OutputSceneToFile", {c.path, c.type, true}).convert_cast<bool>();
        QZR::QZScene3D::SetBufferDataFails(false);
        QZR::QZFileParseToolkit::SetSaveFails(false);
        EXPECT_EQ(c.written, written);
        // The disk is checked, not only the returned value, so a refused path must also leave no
        // file.
        EXPECT_EQ(c.written, std::filesystem::is_regular_file(c.file));
        // Both counts must be zero on refusing and failing paths too, so every path frees what it
        // made.
        EXPECT_EQ(0, QZR::QZExchangeParams::GetLiveInstances()) << "parameters released";
        EXPECT_EQ(0, QZR::QZImageData::GetLiveInstances()) << "image released";
    }
    // Each picture is a real one of the format asked for, of the window's size.
    const struct
    {
        const char* file;
        std::string signature;
    } pictures[] = {{"shot.ppm", "\x89PNG"}, {"full.ppm", "BM"}};
    // Though named .ppm, the type 3 and type 1 files must begin with the signature given for their
    // type and decode to the fixture view's 800 by 600 pixels.
    for (const auto& picture : pictures)
    {
        SCOPED_TRACE(picture.file);
        const std::filesystem::path file = exports / picture.file;
        EXPECT_EQ(picture.signature, ReadFile(file).substr(0, picture.signature.size()));
        int width = 0;
        int height = 0;
        int channels = 0;
        // Decoding the whole file shows it is a complete picture, not just a correct header;
        // asking for 0 channels keeps the file's own channel count.
        stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 0);
        ASSERT_NE(nullptr, pixels) << stbi_failure_reason();
        stbi_image_free(pixels);
        EXPECT_EQ(800, width);
        EXPECT_EQ(600, height);
    }
}

TEST_F(VXSceneTestF, SceneImagesFollowNoLinkOutOfThePagesFolder)
{
    TemporaryCacheRoot cache;
    // Here 'exports' is the parent of the page folder, the same folder the earlier test climbs
    // into.
    const std::filesystem::path exports = cache.root() / "exports";
    const std::filesystem::path page = cache.pageFolder();
    const std::filesystem::path outside = Path("tmp/elsewhere");
    // The outside folder is made real, so it can be checked as empty afterwards.
    std::filesystem::create_directories(outside);

    // The exports folder is a link to a folder outside the cache.
    std::filesystem::create_directory_symlink(outside, exports);
    // Once 'exports' points outside, both a relative name and an absolute path into the page
    // folder are refused, and nothing is written there.
    EXPECT_FALSE(Call(m_scene, "OutputSceneToFile", {"shot.ppm", 3, true}).convert_cast<bool>());
    EXPECT_FALSE(Call(m_scene, "OutputSceneToFile", {(page / "full.ppm").string(), 3, true})
                     .convert_cast<bool>());
    EXPECT_TRUE(std::filesystem::is_empty(outside));

    // The page's folder is a link to another origin's folder.
    std::filesystem::remove(exports);
    const std::filesystem::path other =
        cache.pageFolder(PageOrigin::FromAddress("https://other.example/"));
    std::filesystem::create_directories(other);
    std::filesystem::create_directory_symlink(other, page);
    EXPECT_FALSE(Call(m_scene, "OutputSceneToFile", {"shot.ppm", 3, true}).convert_cast<bool>());
    EXPECT_TRUE(std::filesystem::is_empty(other));

    // A file in the real page's folder is a link to a file outside the cache.
    std::filesystem::remove(page);
    std::filesystem::create_directories(page);
    // The link points to a file that does not exist yet; the write must neither follow the link
    // nor create its target.
    std::filesystem::create_symlink(outside / "target.ppm", page / "shot.ppm");
    EXPECT_FALSE(Call(m_scene, "OutputSceneToFile", {"shot.ppm", 3, true}).convert_cast<bool>());
    EXPECT_FALSE(std::filesystem::exists(outside / "target.ppm"));
    // Percent signs are plain characters of a file name, which stays in the page's folder.
    EXPECT_TRUE(
        Call(m_scene, "OutputSceneToFile", {"..%2F..%2Fshot.ppm", 3, true}).convert_cast<bool>());
    // The file is created under its literal name, so the percent signs were not decoded into
    // separators.
    EXPECT_TRUE(std::filesystem::is_regular_file(page / "..%2F..%2Fshot.ppm"));
}

TEST_F(VXSceneTestF, ConfigurationDownloadTypeTakesOnlyTheThreeKinds)
{
    const struct
    {
        int value;
        int stored;
    } cases[] = {{1, 1}, {3, 1}, {2, 2}, {-1, 2}, {0, 0}, {1 << 30, 0}};
    // Cases run in order: 1 is stored; 3 is refused and 1 remains; 2 is stored; -1 is refused and
    // 2 remains; 0 is stored; 1 << 30 is refused and 0 remains. Only 0, 1 and 2 are ever taken.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        Call(m_scene, "SetConfigueDownType", {c.value});
        EXPECT_EQ(c.stored, m_scene->GetConfigueDownType());
    }
}

TEST_F(VXSceneTestF, ViewPropertiesReachTheEngine)
{
    // Size of the view, scale, terrain and field of view.
    EXPECT_EQ(800, Get(m_scene, "ViewWndWidth").convert_cast<int>());
    EXPECT_EQ(600, Get(m_scene, "ViewWndHeight").convert_cast<int>());
    // With no scale set on the fake engine, the current scale reads 0.0.
    EXPECT_EQ(0.0, Get(m_scene, "CurrentScale").convert_cast<double>());
    m_engineScene->GetScale()->SetScale(0.001);
    // The current scale is the reciprocal of the engine scale: 0.001 gives 1000.
    EXPECT_NEAR(1000.0, Get(m_scene, "CurrentScale").convert_cast<double>(), 1e-9);
    Set(m_scene, "TerrainExaggeration", 3.5);
    // Terrain exaggeration goes unchanged into the global grid's default terrain scale.
    EXPECT_EQ(3.5, m_engineScene->GetRenderParam()->GetGlobalGrid()->GetDefaultTerrainScale());
    Set(m_scene, "Fov", 60.0);
    // Fov is stored in radians, 60 degrees giving pi/3, and read back in degrees.
    EXPECT_DOUBLE_EQ(kPi / 3, m_camera->GetFov());
    EXPECT_NEAR(60.0, Get(m_scene, "Fov").convert_cast<double>(), 1e-9);

    // Heights and altitudes are asked in radians; without terrain the altitude is 0.
    EXPECT_EQ(0.0, Call(m_scene, "GetAltitude", {30.0, 60.0}).convert_cast<double>());
    // The fake terrain returns longitude times 1000 plus latitude of the radians it gets, so 30
    // and 60 degrees give pi/6 * 1000 + pi/3, about 524.65.
    m_engineScene->GetRenderParam()->GetGlobalGrid()->SetTerrain(
        [](double longitude, double latitude) { return longitude * 1000 + latitude; });
    EXPECT_DOUBLE_EQ(kPi / 6 * 1000 + kPi / 3,
                     Call(m_scene, "GetAltitude", {30.0, 60.0}).convert_cast<double>());
    // GetHeight gives the same value as GetAltitude for this terrain.
    EXPECT_DOUBLE_EQ(kPi / 6 * 1000 + kPi / 3,
                     Call(m_scene, "GetHeight", {30.0, 60.0}).convert_cast<double>());

    // The view rectangle and the follow offset are fresh copies of what was set.
    auto bounds = boost::make_shared<VXRectangle2D>(PLTX::PltxRect2D(10, 50, 20, 40));
    Set(m_scene, "Bounds", bounds);
    auto boundsRead = Part<VXRectangle2D>("Bounds");
    // The read copy holds equal values, and the engine's view rectangle matches them.
    EXPECT_EQ(bounds->GetValue(), boundsRead->GetValue());
    EXPECT_EQ(bounds->GetValue(), m_engineScene->GetViewRect());
    auto offset = boost::make_shared<VXPoint3D>(PLTX::PltxPoint3D(1, 2, 3));
    Set(m_scene, "AutoLockOffset", offset);
    // The offset reaches the engine's track offset with the same x, y and z.
    EXPECT_EQ(QZR::QZVector3d(1, 2, 3), m_engineScene->GetTrackOffset());
    EXPECT_EQ(3.0, Part<VXPoint3D>("AutoLockOffset")->GetZ());
}

TEST_F(VXSceneTestF, AFollowedModelStaysAliveWhileTheEngineFollowsIt)
{
    auto model = boost::make_shared<VXGeometry>();
    model->SetQZGeometry(new QZR::QZGeoModel());
    // The raw engine pointer is kept, so its liveness can be checked after the wrapper is dropped.
    QZR::QZGeometry* geometry = model->GetQZGeometry();
    Call(m_scene, "SetAutoLockTarget", {model});
    EXPECT_EQ(geometry, m_engineScene->GetTrackingGeometry());
    model.reset();
    EXPECT_TRUE(QZR::QZObject::IsAlive(geometry, geometry->GetObjectSerial()))
        << "the page dropped its model, the engine still follows it";

    Call(m_scene, "UnLockTarget");
    EXPECT_EQ(nullptr, m_engineScene->GetTrackingGeometry());

    // Only a model can be followed.
    auto notAModel = CreateGeometryByType(101);
    ASSERT_TRUE(notAModel);
    Call(m_scene, "SetAutoLockTarget", {notAModel});
    EXPECT_EQ(nullptr, m_engineScene->GetTrackingGeometry());
}

TEST_F(VXSceneTestF, DetachedOrShutDownEveryCallGivesItsFailureValue)
{
    // The point is made before shutdown, so the distance call below fails because of the scene and
    // not because of the point.
    auto point = boost::make_shared<VXPoint2D>();
    ShutDownEngineScene();

    EXPECT_EQ("", Get(m_scene, "Name").convert_cast<std::string>());
    // Detached, width and height read -1, while scale, near distance and height read 0.
    EXPECT_EQ(-1, Get(m_scene, "ViewWndWidth").convert_cast<int>());
    EXPECT_EQ(-1, Get(m_scene, "ViewWndHeight").convert_cast<int>());
    EXPECT_EQ(0.0, Get(m_scene, "CurrentScale").convert_cast<double>());
    EXPECT_EQ(0.0, Get(m_scene, "CameraNearClipDistance").convert_cast<double>());
    EXPECT_FALSE(Call(m_scene, "Open", {"http://127.0.0.1/", "harbour"}).convert_cast<bool>());
    EXPECT_FALSE(Call(m_scene, "OutputSceneToFile", {"a.ppm", 3, true}).convert_cast<bool>());
    EXPECT_TRUE(Call(m_scene, "AddSplitter", {"left"}).is_null());
    EXPECT_FALSE(Call(m_scene, "RemoveSplitter", {"left"}).convert_cast<bool>());
    EXPECT_EQ(0, Call(m_scene, "SplitterCount").convert_cast<int>());
    EXPECT_EQ(0.0f, Call(m_scene, "GetAverageFPS").convert_cast<float>());
    EXPECT_EQ(0.0, Call(m_scene, "GetHeight", {1.0, 2.0}).convert_cast<double>());
    // These calls have no result; each must only return without throwing.
    for (const char* name : {"Refresh", "ViewEntire", "Close", "ResetTerrain", "UnLockTarget"})
        EXPECT_NO_THROW(Call(m_scene, name)) << name;
    // Setting a camera and a field of view are only called, to show they return on a detached
    // scene.
    Set(m_scene, "Camera", FB::variant(boost::make_shared<VXCamera>()));
    Set(m_scene, "Fov", 30.0);
    EXPECT_EQ(-1.0, m_scene->ComputeSphericalDistance(point, point));
    // After shutdown the download queue is gone and is not made again on request.
    EXPECT_EQ(nullptr, m_scene->GetDownloadQueue());
}

TEST_F(VXSceneTestF, ShutdownStopsTheDownloadQueue)
{
    ASSERT_NE(nullptr, m_scene->GetDownloadQueue());
    // Two calls give the same pointer, so the queue is kept across calls.
    EXPECT_EQ(m_scene->GetDownloadQueue(), m_scene->GetDownloadQueue()) << "made once";
    m_scene->shutdown();
    EXPECT_EQ(nullptr, m_scene->GetQZScene3D());
    EXPECT_EQ(nullptr, m_scene->GetDownloadQueue());

    // A scene object that dies without shutdown takes its queue with it (the leak checker of
    // the sanitizer build would report it otherwise).
    auto other = boost::make_shared<VXScene>();
    // A second scene on the same engine scene makes a queue of its own when asked.
    other->SetQZScene3D(m_engineScene);
    ASSERT_NE(nullptr, other->GetDownloadQueue());
    other.reset();
}
} // namespace
