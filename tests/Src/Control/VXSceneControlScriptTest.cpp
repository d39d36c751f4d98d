/*
 * Drives the script interface of VXSceneControl through a test fixture and checks both the values
 * a page sees and the engine calls recorded in QZR::QZCallJournal. Each test builds ControlElement
 * objects, attaches some to a window, and uses members by script name through Get, Set and Call.
 * Describe turns each result into short text, which is compared against tables of cases. The
 * fixtures write the installed version file under Path("config"), and CheckPluginUpdateTest adds a
 * loopback ScopedMapServer whose files, requests and rules shape each download. Journals and log
 * records are cleared just before the step under test, so each expectation covers only that step.
 */
#include "ControlTestSupport.h"
#include "ScopedMapServer.h"
#include "ScriptNames.h"

#include <Bubbles/VXBubbles.h>
#include <Geometry/VXPoint.h>
#include <Geometry/VXPoint3D.h>
#include <KoBase3D/QZMatrix4d.h>
#include <KoNetToolkit/QZHttpHelper.h>
#include <KoScene/QZCameraWorld.h>
#include <KoScene/QZGraphics3D.h>
#include <KoScene/QZLayer3D.h>
#include <KoScene/QZLayer3Ds.h>
#include <KoScene/QZRenderTarget.h>
#include <KoScene/QZRoot3D.h>
#include <KoScene/QZStatusBar.h>
#include <Layers/VXLayer3D.h>
#include <Layers/VXLayer3Ds.h>
#include <chrono>
#include <cstdio>
#include <functional>

namespace
{
using namespace gavrona::testsupport;

// What a page sees of a value, as a short text: "null", "true", "12", "1.5", a text as it is,
// "object", and points as their coordinates.
std::string Describe(const FB::variant& value)
{
    // Checks run in order and the first match wins. Booleans are caught before the numeric
    // fallback, and points give their coordinates rather than "object".
    if (value.empty() || value.is_null())
        return "null";
    if (value.is_of_type<bool>())
        return value.convert_cast<bool>() ? "true" : "false";
    if (value.is_of_type<boost::shared_ptr<VXPoint3D>>())
    {
        // Each coordinate is printed with %.17g, enough digits to round-trip a double, so a
        // coordinate at the largest finite double prints as 1.7976931348623157e+308.
        auto point = value.convert_cast<boost::shared_ptr<VXPoint3D>>();
        char text[96];
        std::snprintf(
            text, sizeof text, "%.17g,%.17g,%.17g", point->GetX(), point->GetY(), point->GetZ());
        return text;
    }
    if (value.is_of_type<boost::shared_ptr<VXPoint>>())
    {
        auto point = value.convert_cast<boost::shared_ptr<VXPoint>>();
        // The two coordinates of a pixel point are joined by a comma, as in "11,-11".
        return std::to_string(point->GetX()) + "," + std::to_string(point->GetY());
    }
    if (value.is_of_type<FB::JSAPIPtr>())
        return "object";
    if (value.is_of_type<std::string>())
        return value.convert_cast<std::string>();
    // Anything else is read as a double, so an integer 4 prints as "4" and 1.5 as "1.5". Texts are
    // returned above and never reach this conversion.
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value.convert_cast<double>());
    return text;
}

using ControlPtr = boost::shared_ptr<VXSceneControl>;

// Sets the property, then reads it back.
std::function<FB::variant(const ControlPtr&)> SetThenGet(const char* name, FB::variant value)
{
    // The name pointer is captured as given, so it must outlive the returned function; the string
    // literals passed in the tables do.
    return [name, value](const ControlPtr& control)
    {
        Set(control, name, value);
        return Get(control, name);
    };
}

std::function<FB::variant(const ControlPtr&)> Read(const char* name)
{
    return [name](const ControlPtr& control) { return Get(control, name); };
}

// Describe's text for a 3D point whose three coordinates are all the largest finite double.
// PixelToGlobe answers this when it has no picked position: before attach, after shutdown, or with
// no pick set.
const char* const kNoGlobe = "1.7976931348623157e+308,1.7976931348623157e+308,"
                             "1.7976931348623157e+308";

class VXSceneControlScriptTest : public ControlTest
{
protected:
    // CheckPluginUpdate compares the package version written here, while GetPluginVersion answers
    // the version.
    void WriteInstalledVersion(const std::string& version, const std::string& package)
    {
        WriteFile(Path("config/pluginversion.xml"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GavronaTessaro4TforOrvalon>"
                  "<ovl:Version>" +
                      version + "</ovl:Version><ovl:PackageVersion>" + package +
                      "</ovl:PackageVersion></GavronaTessaro4TforOrvalon>");
    }
};

TEST_F(VXSceneControlScriptTest, RegistersTwentyPropertiesThenFourMethods)
{
    // The order of the list is checked as well as the kind of each name: twenty properties first,
    // then the four methods.
    ExpectScriptNames(VXSceneControl(),
                      {
                          {"Identifier", kGet},
                          {"IsAlwaysActive", kGetSet},
                          {"IsAlwaysUpdate", kGetSet},
                          {"IsDynamicSelection", kGetSet},
                          {"Scene", kGet},
                          {"ObjectManager", kGet},
                          {"IsRenderSystemSupported", kGet},
                          {"SceneAntialiasValue", kGetSet},
                          {"IsSceneAntialias", kGetSet},
                          {"IsSceneAntialiasEffectNext", kGetSet},
                          {"SceneAntialiasValueEffectNext", kGetSet},
                          {"IsFPSVisible", kGetSet},
                          {"ControlOffsetX", kGet},
                          {"ControlOffsetY", kGet},
                          {"SceneUserAction", kGetSet},
                          {"SceneServicesList", kGet},
                          {"Layer3DServicesList", kGet},
                          {"Layer3DWMTSServicesList", kGet},
                          {"Bubbles", kGet},
                          {"SnapMode", kGetSet},
                          {"PixelToGlobe", kMethod},
                          {"GlobeToPixel", kMethod},
                          {"CheckPluginUpdate", kMethod},
                          {"GetPluginVersion", kMethod},
                      });
}

// Every script name before attach, attached and after shutdown. Without an editor window no
// name reaches the engine.
TEST_F(VXSceneControlScriptTest, EveryNameWithAndWithoutEditorWindow)
{
    // Gives GetPluginVersion a file in every stage. The expected "" after shutdown shows the
    // method answers nothing once the control is shut down.
    WriteInstalledVersion("7.1.3", "70103");
    struct Row
    {
        const char* name;
        std::function<FB::variant(const ControlPtr&)> use;
        const char* beforeAttach;
        const char* attached;
        const char* afterShutdown;
    };
    // Each row names a script member, one use of it, and the text Describe must give before
    // attach, while attached and after shutdown.
    const std::vector<Row> rows = {
        {"Identifier",
         [](const ControlPtr& c)
         { return !Get(c, "Identifier").convert_cast<std::string>().empty(); },
         "true",
         "true",
         "true"},
        {"IsAlwaysActive", SetThenGet("IsAlwaysActive", true), "true", "true", "true"},
        {"IsAlwaysUpdate", SetThenGet("IsAlwaysUpdate", true), "true", "true", "true"},
        {"IsDynamicSelection", SetThenGet("IsDynamicSelection", true), "false", "true", "false"},
        {"Scene", Read("Scene"), "null", "object", "object"},
        {"ObjectManager", Read("ObjectManager"), "null", "object", "object"},
        {"IsRenderSystemSupported", Read("IsRenderSystemSupported"), "false", "true", "false"},
        {"SceneAntialiasValue", SetThenGet("SceneAntialiasValue", 4), "4", "4", "4"},
        {"IsSceneAntialias", SetThenGet("IsSceneAntialias", false), "false", "false", "false"},
        {"IsSceneAntialiasEffectNext",
         SetThenGet("IsSceneAntialiasEffectNext", true),
         "false",
         "false",
         "false"},
        {"SceneAntialiasValueEffectNext",
         SetThenGet("SceneAntialiasValueEffectNext", 3),
         "0",
         "0",
         "0"},
        {"IsFPSVisible", SetThenGet("IsFPSVisible", true), "false", "true", "false"},
        {"ControlOffsetX", Read("ControlOffsetX"), "-1", "30", "-1"},
        {"ControlOffsetY", Read("ControlOffsetY"), "-1", "40", "-1"},
        {"SceneUserAction", SetThenGet("SceneUserAction", 31), "0", "31", "0"},
        {"SceneServicesList", Read("SceneServicesList"), "object", "object", "object"},
        {"Layer3DServicesList", Read("Layer3DServicesList"), "object", "object", "object"},
        {"Layer3DWMTSServicesList", Read("Layer3DWMTSServicesList"), "object", "object", "object"},
        {"Bubbles", Read("Bubbles"), "object", "object", "object"},
        {"SnapMode", SetThenGet("SnapMode", 2), "0", "2", "0"},
        {"PixelToGlobe",
         [](const ControlPtr& c)
         {
             // Pixel (10, 20) is the position given to SetPick below, so while attached the call
             // answers the picked (1, 2, 3). The second argument 0 is the mode.
             auto point = boost::make_shared<VXPoint>(PLTX::PltxPoint(10, 20));
             return Call(c, "PixelToGlobe", {point, 0});
         },
         kNoGlobe,
         "1,2,3",
         kNoGlobe},
        {"GlobeToPixel",
         [](const ControlPtr& c)
         { return Call(c, "GlobeToPixel", {boost::make_shared<VXPoint3D>()}); },
         "null",
         "6378137,0",
         "null"},
        {"CheckPluginUpdate",
         [](const ControlPtr& c) { return Call(c, "CheckPluginUpdate", {std::string()}); },
         "",
         "",
         ""},
        {"GetPluginVersion",
         [](const ControlPtr& c) { return Call(c, "GetPluginVersion"); },
         "7.1.3",
         "7.1.3",
         ""},
    };
    // Guards the table against a missing member: one row for each of the 24 names checked in the
    // first test.
    ASSERT_EQ(24u, rows.size());

    enum Stage
    {
        BeforeAttach,
        Attached,
        AfterShutdown
    };
    for (const Stage stage : {BeforeAttach, Attached, AfterShutdown})
    {
        for (const Row& row : rows)
        {
            // The stage prints as 0, 1 or 2 in the trace.
            SCOPED_TRACE(std::string(row.name) + " at stage " + std::to_string(stage));
            // The page sits at (100, 50) and the element at (130, 90) inside it. Attached,
            // ControlOffsetX reads 130 − 100 = 30 and ControlOffsetY reads 90 − 50 = 40;
            // unattached, both read -1.
            FB::PluginWindowWin page(1024, 768);
            page.setWindowPosition(100, 50);
            ControlElement element;
            element.window->setParentHWND(page.getHWND());
            element.window->setWindowPosition(130, 90);
            // Both later stages need a successful attach. The pick then lets PixelToGlobe answer
            // from the editor.
            if (stage != BeforeAttach)
            {
                ASSERT_TRUE(element.Attach());
                element.Editor()->SetPick(PLTX::PltxPoint(10, 20), QZR::QZVector3d(1, 2, 3));
            }
            if (stage == AfterShutdown)
                element.control->shutdown();
            // Clearing here leaves only the calls made by the row's use in the journal.
            QZR::QZCallJournal::Clear();

            const std::string seen = Describe(row.use(element.control));
            const char* expected = stage == BeforeAttach ? row.beforeAttach
                                   : stage == Attached   ? row.attached
                                                         : row.afterShutdown;
            EXPECT_EQ(expected, seen);
            // Outside the attached stage the use must reach no engine function at all, whatever
            // value it returns.
            if (stage != Attached)
            {
                EXPECT_EQ(std::vector<std::string>(), Journal());
            }
            // Shutdown runs here even after the AfterShutdown stage and on never-attached
            // controls, so a repeated or early shutdown must be tolerated.
            element.control->shutdown();
        }
    }
}

TEST_F(VXSceneControlScriptTest, SettingsActOnTheEngineOfThisElementOnly)
{
    ControlElement first;
    ControlElement second;
    ASSERT_TRUE(first.Attach());
    ASSERT_TRUE(second.Attach());
    // The element attached last holds the active scene. A setting that wrongly reached the active
    // scene would therefore show on second rather than on first.
    ASSERT_EQ(second.Scene(), VXSceneControl::GetRoot3D()->GetActiveScene());

    // Always-update and the frame rate belong to the element, whichever scene is active.
    Set(first.control, "IsAlwaysUpdate", true);
    Set(first.control, "IsFPSVisible", true);
    Set(first.control, "IsAlwaysActive", true);
    Set(first.control, "IsDynamicSelection", true);
    EXPECT_TRUE(first.Scene()->m_bAlwaysUpdate.load());
    EXPECT_FALSE(second.Scene()->m_bAlwaysUpdate.load());
    EXPECT_TRUE(first.Scene()->GetStatusBar()->IsFPSVisible());
    EXPECT_FALSE(second.Scene()->GetStatusBar()->IsFPSVisible());
    EXPECT_FALSE(Get(second.control, "IsFPSVisible").convert_cast<bool>());
    EXPECT_TRUE(first.Scene()->GetRenderTarget()->IsAlwaysActive());
    EXPECT_FALSE(second.Scene()->GetRenderTarget()->IsAlwaysActive());
    EXPECT_TRUE(first.Scene()->IsDynamicSelection());
    EXPECT_FALSE(second.Scene()->IsDynamicSelection());

    // The unsupported flag is global to QZGraphics3D, so it is reset right after the read to keep
    // later checks unaffected.
    QZR::QZGraphics3D::SetRenderSystemUnsupported(true);
    EXPECT_FALSE(Get(first.control, "IsRenderSystemSupported").convert_cast<bool>());
    QZR::QZGraphics3D::SetRenderSystemUnsupported(false);
    first.control->shutdown();
    second.control->shutdown();
}

TEST_F(VXSceneControlScriptTest, ListsAndBubblesAreMadeOnceAndLetTheSceneGoAtShutdown)
{
    ControlElement element;
    // Reading Bubbles before attach already yields a collection, just without a scene.
    auto early = Get(element.control, "Bubbles").convert_cast<boost::shared_ptr<VXBubbles>>();
    ASSERT_TRUE(early);
    EXPECT_EQ(nullptr, early->GetQZScene3D()) << "no scene before attach";
    ASSERT_TRUE(element.Attach());
    EXPECT_EQ(element.Scene(), early->GetQZScene3D()) << "a collection read early gets the scene";
    // Two reads of each collection must return the same object, so each collection is made once
    // and then kept.
    for (const char* name :
         {"SceneServicesList", "Layer3DServicesList", "Layer3DWMTSServicesList", "Bubbles"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(Get(element.control, name).convert_cast<FB::JSAPIPtr>(),
                  Get(element.control, name).convert_cast<FB::JSAPIPtr>());
    }

    ControlElement later;
    ASSERT_TRUE(later.Attach());
    auto bubbles = Get(later.control, "Bubbles").convert_cast<boost::shared_ptr<VXBubbles>>();
    EXPECT_EQ(later.Scene(), bubbles->GetQZScene3D());
    // After shutdown the collection still held by the page must drop its scene pointer rather than
    // keep a freed one.
    later.control->shutdown();
    EXPECT_EQ(nullptr, bubbles->GetQZScene3D()) << "a page's collection keeps no freed scene";
    element.control->shutdown();
}

TEST_F(VXSceneControlScriptTest, GlobeToPixelRoundsHalfAwayFromZeroBeforeLogicalPixels)
{
    struct Case
    {
        double screenX;
        double screenY;
        int dpi;
        const char* expected;
    } cases[] = {
        {10.5, -10.5, 96, "11,-11"},
        {0.0, 0.0, 96, "0,0"},
        {10.49, -10.49, 96, "10,-10"},
        {-0.5, 0.5, 96, "-1,1"},
        // At 192 DPI two device pixels make one logical pixel: 11 becomes 6 (5.5 rounded).
        {10.5, -10.5, 192, "6,-6"},
        // Positions without a pixel give null, never an undefined integer.
        {1e300, 0.0, 96, "null"},
        {std::numeric_limits<double>::quiet_NaN(), 0.0, 96, "null"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.screenX) + " at " + std::to_string(c.dpi));
        ControlElement element;
        // DPI is applied after rounding. At 192, 10.5 rounds to 11 device pixels, halves to 5.5
        // logical, and rounds again to 6.
        element.window->setDpi(c.dpi, c.dpi);
        ASSERT_TRUE(element.Attach());
        // Longitude 0, latitude 0, height 0 lies at (6378137, 0, 0); move it to the screen point.
        element.Scene()->GetGraphics3D()->SetViewProjection(
            QZR::QZMatrix4d::Translation(QZR::QZVector3d(c.screenX - 6378137.0, c.screenY, 0.0)));
        QZR::QZCallJournal::Clear();
        // The default point has longitude, latitude and height 0. The translation above moved it
        // to (screenX, screenY, 0), so the expected text follows from rounding alone: 10.5 gives
        // 11, 10.49 gives 10, and -0.5 gives -1.
        auto point = boost::make_shared<VXPoint3D>();
        EXPECT_EQ(c.expected, Describe(Call(element.control, "GlobeToPixel", {point})));
        element.control->shutdown();
    }

    // Height adds to the radius, degrees are turned into radians.
    ControlElement element;
    ASSERT_TRUE(element.Attach());
    // The radius becomes 6378137 + 1000 = 6379137, and 90 degrees in the first coordinate turns
    // the point onto the y axis. The leftover cosine in x rounds to 0, giving "0,6379137".
    auto point = boost::make_shared<VXPoint3D>(PLTX::PltxPoint3D(90.0, 0.0, 1000.0));
    auto pixel = Call(element.control, "GlobeToPixel", {point});
    EXPECT_EQ("0,6379137", Describe(pixel));
    // An empty variant in place of the point gives null.
    EXPECT_TRUE(Call(element.control, "GlobeToPixel", {FB::variant()}).is_null());
    element.control->shutdown();
}

TEST_F(VXSceneControlScriptTest, PixelToGlobeReadsDepthOnlyWhileADragMovesTheView)
{
    struct Case
    {
        // Passed as PixelToGlobe's second argument. The journal shows 0 reaching the pick as 0 and
        // any other mode, 7 or -1, as 1.
        int mode;
        bool buttonHeld;
        int userAction;
        const char* pick;
        // True only for mode 0 with the left button held and user action 31 or 10. Actions 1 and
        // 105, or no held button, pick without refreshing depth.
        bool readsDepth;
    } cases[] = {
        {0, false, 1, "QZSceneWindow::PixelToGlobal(4,5,0)", false},
        {0, true, 1, "QZSceneWindow::PixelToGlobal(4,5,0)", false},
        {0, true, 105, "QZSceneWindow::PixelToGlobal(4,5,0)", false},
        {0, true, 31, "QZSceneWindow::PixelToGlobal(4,5,0)", true},
        {0, true, 10, "QZSceneWindow::PixelToGlobal(4,5,0)", true},
        {7, true, 31, "QZSceneWindow::PixelToGlobal(4,5,1)", false},
        {-1, false, 1, "QZSceneWindow::PixelToGlobal(4,5,1)", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", action " + std::to_string(c.userAction) +
                     (c.buttonHeld ? ", button held" : ""));
        ControlElement element;
        ASSERT_TRUE(element.Attach());
        element.Editor()->SetUserAction(c.userAction, 0);
        // The held button puts the editor in a drag under the chosen user action.
        if (c.buttonHeld)
            element.Editor()->OnLButtonDown(0, PLTX::PltxPoint(1, 1));
        QZR::QZCallJournal::Clear();
        auto point = boost::make_shared<VXPoint>(PLTX::PltxPoint(4, 5));
        // No pick is set, so every case answers kNoGlobe and only the journal tells the cases
        // apart.
        EXPECT_EQ(kNoGlobe, Describe(Call(element.control, "PixelToGlobe", {point, c.mode})));
        std::vector<std::string> expected;
        // When depth is read, the update must come before the pick.
        if (c.readsDepth)
            expected.push_back("QZRenderTarget::UpdateDepthBuffer");
        expected.push_back(c.pick);
        EXPECT_EQ(expected, Journal());
        element.control->shutdown();
    }
}

TEST_F(VXSceneControlScriptTest, SnapModeRefreshesOnlyTheLayersSnappingReads)
{
    ControlElement element;
    ASSERT_TRUE(element.Attach());
    // One listed layer of each type, named after it; the list is newest first.
    auto layers = element.control->GetScene()->GetLayer3Ds();
    // Each InsertLayer at index 0 puts the new layer first, so the engine list ends as 21, 15, 10,
    // 7, 3, 1.
    for (const int type : {1, 3, 7, 10, 15, 21})
    {
        auto* layer = new QZR::QZLayer3D(type);
        layer->SetName(PLTX::PltxUnicodeString::From(static_cast<long long>(type)));
        ASSERT_TRUE(element.Scene()->GetLayer3Ds()->InsertLayer(layer, 0));
        auto wrapper = boost::make_shared<VXLayer3D>();
        // The wrapper is marked as not owning the layer, which the scene's layer list received
        // above.
        wrapper->SetOwnership(false);
        wrapper->SetQZLayer3D(layer);
        layers->AddWrapper(wrapper);
    }
    QZR::QZCallJournal::Clear();
    // Setting the mode already in effect, 0, must make no call at all.
    Set(element.control, "SnapMode", 0);
    EXPECT_EQ(std::vector<std::string>(), Journal()) << "the current mode changes nothing";

    Set(element.control, "SnapMode", 3);
    EXPECT_EQ(3, Get(element.control, "SnapMode").convert_cast<int>());
    // With mode 3 only types 15, 10, 7 and 3 are refreshed, in list order, each by Refresh(false)
    // then RefreshRasterLayer; types 21 and 1 are passed over. Motion is reset before the mode is
    // set, and the scene is refreshed last.
    const std::vector<std::string> expected = {
        "QZCameraWorld::ResetMotion",
        "QZScene3D::SetSnapMode(3)",
        "QZLayer3D::Refresh(false)",
        "QZLayer3Ds::RefreshRasterLayer(15)",
        "QZLayer3D::Refresh(false)",
        "QZLayer3Ds::RefreshRasterLayer(10)",
        "QZLayer3D::Refresh(false)",
        "QZLayer3Ds::RefreshRasterLayer(7)",
        "QZLayer3D::Refresh(false)",
        "QZLayer3Ds::RefreshRasterLayer(3)",
        "QZScene3D::Refresh",
    };
    EXPECT_EQ(expected, Journal());
    element.control->shutdown();
}

// "CheckPluginUpdate" against the loopback map server: every path leaves no downloaded file,
// and a failure one record of a message code.
class CheckPluginUpdateTest : public VXSceneControlScriptTest
{
protected:
    void SetUp() override
    {
        VXSceneControlScriptTest::SetUp();
        // Every test of this fixture needs the loopback server running.
        ASSERT_TRUE(m_server.started());
    }

    // The server's version is always 8.0.1. The package version is left out when empty, and the
    // update address is what a newer package answers.
    static std::string ServerFile(const std::string& package, const std::string& url)
    {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GavronaTessaro4TforOrvalon>"
                          "<ovl:Version>8.0.1</ovl:Version>";
        if (!package.empty())
            xml += "<ovl:PackageVersion>" + package + "</ovl:PackageVersion>";
        xml += "<ovl:UpdateUrl>" + url + "</ovl:UpdateUrl></GavronaTessaro4TforOrvalon>";
        return xml;
    }

    ScopedMapServer m_server;
};

TEST_F(CheckPluginUpdateTest, AnswersTheUpdateAddressOnlyForAGreaterServerVersion)
{
    // Package versions compare as numbers: server 12 beats installed 5, and installed 12 beats
    // server 5, the reverse of text order. The version 8.0.1 against 7.1.3 plays no part, as the
    // equal case shows.
    struct Case
    {
        const char* name;
        const char* local;    // installed package version; nullptr: no installed file
        const char* server;   // server's package version ("" for none); nullptr: 404
        const char* address;  // relative to the server; "" for an empty address
        const char* expected; // result
        const char* logCode;  // the record expected, "" for none
        int level;
        int requests; // requests for the version file
    } cases[] = {
        {"empty address", "5", "6", "", "", "EAf013", 300, 0},
        {"no installed file", nullptr, "6", "/update/version.xml", "", "ELe014", 500, 0},
        {"failed download", "5", nullptr, "/update/version.xml", "", "EAg034", 400, 1},
        {"equal", "5", "5", "/update/version.xml", "", "", 0, 1},
        {"greater", "5", "12", "/update/version.xml", "http://u.example/setup.exe", "", 0, 1},
        {"smaller", "12", "5", "/update/version.xml", "", "", 0, 1},
        {"no server version", "5", "", "/update/version.xml", "", "EAf016", 400, 1},
        {"no installed version", "", "6", "/update/version.xml", "", "EAf016", 400, 1},
    };
    // An empty address or a missing installed file fails before any request. A missing package
    // version on either side fails only after the download.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both version files are removed first, so a case starts from exactly what it writes.
        std::filesystem::remove(Path("config/pluginversion.xml"));
        if (c.local)
            WriteInstalledVersion("7.1.3", c.local);
        std::filesystem::remove(m_server.root() / "update/version.xml");
        if (c.server)
            m_server.writeFile("update/version.xml",
                               ServerFile(c.server, "http://u.example/setup.exe"));
        // A file left by an earlier check goes too.
        WriteFile(Path("config/PluginVersionFromServer.xml"), "stale");
        m_server.server().clearRequests();
        QZR::QZLogFile::GetInstance()->ClearRecords();

        ControlElement element;
        // An empty address is passed as an empty string instead of a server URL.
        const std::string address = *c.address ? m_server.url(c.address) : std::string();
        EXPECT_EQ(
            c.expected,
            Call(element.control, "CheckPluginUpdate", {address}).convert_cast<std::string>());

        EXPECT_EQ(static_cast<std::size_t>(c.requests),
                  m_server.server().requestCount("/update/version.xml"));
        // The downloaded file must be gone on every path, including the stale one written above.
        EXPECT_FALSE(std::filesystem::exists(Path("config/PluginVersionFromServer.xml")));
        // One record of a message code for the failure, whoever writes it.
        std::vector<std::string> codes;
        // Only records with a code count, each as code@level, for example "EAf016@400".
        for (const auto& record : QZR::QZLogFile::GetInstance()->GetRecords())
        {
            if (!record.code.empty())
                codes.push_back(record.code + "@" + std::to_string(record.level));
        }
        std::vector<std::string> expectedCodes;
        if (*c.logCode)
            expectedCodes.push_back(std::string(c.logCode) + "@" + std::to_string(c.level));
        EXPECT_EQ(expectedCodes, codes);
    }
}

TEST_F(CheckPluginUpdateTest, AHostThatDoesNotAnswerIsRefusedBeforeAnyFile)
{
    WriteInstalledVersion("7.1.3", "5");
    ControlElement element;
    // A port nothing listens on: the loopback server's, after it has stopped.
    const std::string address = m_server.url("/update/version.xml");
    // Stopping after the URL is taken leaves a port with no listener.
    m_server.server().stop();
    QZR::QZLogFile::GetInstance()->ClearRecords();
    EXPECT_EQ("",
              Call(element.control, "CheckPluginUpdate", {address}).convert_cast<std::string>());
    // One record, naming the call and the address.
    const auto records = QZR::QZLogFile::GetInstance()->GetRecords();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("EAf013", records.back().code);
    const std::string named = "CheckPluginUpdate: the server " + address + " does not answer (";
    // find returning 0 means the text starts with the named prefix. What follows the parenthesis
    // is not checked.
    EXPECT_EQ(0u, records.back().text.find(named)) << records.back().text;
}

// A server that trickles one byte a second holds the browser thread no longer than the download
// time-outs, whichever call the page makes.
TEST_F(CheckPluginUpdateTest, ATricklingServerHoldsNoCallBeyondTheTimeouts)
{
    struct RestoreTimeouts
    {
        // The destructor restores the default time-outs on every exit, including an early return
        // from a failed ASSERT.
        ~RestoreTimeouts()
        {
            QZR::QZHttpHelper::SetTimeouts(QZR::QZHttpHelper::kDefaultConnectTimeoutMs,
                                           QZR::QZHttpHelper::kDefaultTotalTimeoutMs);
        }
    } restore;
    // The first transfer of a process starts the transfer library, which on a loaded machine
    // under a sanitizer takes longer than the time-outs below; that start is no call of a page.
    ASSERT_TRUE(QZR::QZHttpHelper::IsHostValide(StdStringToUnicode(m_server.url("/")),
                                                PLTX::PltxUnicodeString(),
                                                PLTX::PltxUnicodeString()));
    // Arguments follow the order of the defaults: 1000 ms to connect, 300 ms in total. Each call
    // below must return within 2000 ms.
    ASSERT_TRUE(QZR::QZHttpHelper::SetTimeouts(1000, 300));
    WriteInstalledVersion("7.1.3", "5");
    m_server.writeFile("update/version.xml", ServerFile("12", "http://u.example/setup.exe"));
    m_server.writeFile("rest/orvalon/login.xml", "<login><random>12345</random></login>");
    m_server.writeFile("rest/orvalon/datas/roads/config", std::string(200, ' '));
    // With prefix matching on "/", the rule slows every GET, so the version file, the login and
    // the layer configuration all trickle.
    gavrona::MapServerRule trickle;
    trickle.path = "/";
    trickle.prefix = true;
    trickle.method = "GET";
    trickle.trickleInterval = std::chrono::milliseconds(1000);
    ASSERT_TRUE(m_server.server().setRule(trickle));

    ControlElement element;
    ASSERT_TRUE(element.Attach());
    const auto scene = Get(element.control, "Scene").convert_cast<FB::JSAPIPtr>();
    const auto layers = Get(scene, "Layer3Ds").convert_cast<FB::JSAPIPtr>();
    const std::string server = m_server.url("/rest/orvalon");
    // Three page calls that download from the trickling server: the update check, opening a scene
    // and adding a layer.
    const std::pair<const char*, std::function<FB::variant()>> calls[] = {
        {"CheckPluginUpdate",
         [&] {
             return Call(
                 element.control, "CheckPluginUpdate", {m_server.url("/update/version.xml")});
         }},
        {"Open",
         [&] {
             return Call(scene, "Open", {server, std::string("harbour")});
         }},
        {"Add",
         [&] {
             return Call(layers, "Add", {server, std::string("roads"), std::string("roads"), 10});
         }},
    };
    for (const auto& [name, call] : calls)
    {
        SCOPED_TRACE(name);
        const auto start = std::chrono::steady_clock::now();
        const FB::variant result = call();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
        // A call cut off by the time-outs may only answer nothing: empty, null, "" or "false".
        EXPECT_TRUE(result.empty() || result.is_null() || Describe(result) == "" ||
                    Describe(result) == "false");
    }
    // At least one request for the version file shows the update check did reach the server before
    // giving up.
    EXPECT_GE(m_server.server().requestCount("/update/version.xml"), 1u);
    element.control->shutdown();
}

TEST_F(VXSceneControlScriptTest, GetPluginVersionReadsTheInstalledFile)
{
    ControlElement element;
    // With no installed file the answer is empty, and one ELe014 record at level 500 is written.
    EXPECT_EQ("", Call(element.control, "GetPluginVersion").convert_cast<std::string>());
    auto records = QZR::QZLogFile::GetInstance()->GetRecords();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("ELe014", records[0].code);
    EXPECT_EQ(500, records[0].level);
    // The record names the file the installation lacks.
    EXPECT_NE(std::string::npos, records[0].text.find("config/pluginversion.xml"))
        << records[0].text;

    // The folder is looked up without regard to case, as Windows does.
    WriteFile(Path("config/PluginVersion.xml"),
              "<GavronaTessaro4TforOrvalon><ovl:Version>7.1.3</ovl:Version>"
              "</GavronaTessaro4TforOrvalon>");
    EXPECT_EQ("7.1.3", Call(element.control, "GetPluginVersion").convert_cast<std::string>());
    WriteFile(Path("config/PluginVersion.xml"),
              "<GavronaTessaro4TforOrvalon><ovl:PackageVersion>5</ovl:PackageVersion>"
              "</GavronaTessaro4TforOrvalon>");
    // A file with only a package version still gives an empty version.
    EXPECT_EQ("", Call(element.control, "GetPluginVersion").convert_cast<std::string>());
}
} // namespace
