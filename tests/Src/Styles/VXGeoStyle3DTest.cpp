/*
 * Checks that the scriptable 3D geo style lists its script names in a fixed order, stores each
 * plain property the way the engine converts it, and manages the engine style it wraps by handle.
 * kRoundTrips drives the round-trip, clone and detached-style tests, so an entry added there is
 * checked by all three. The file tests use a map server with two pictures and a temporary download
 * cache. They compare the address the page reads back with the cached local file the engine
 * receives. A handle of 0 detaches a style; after that, writes do nothing and reads give failure
 * values.
 */
#include "MapServerFixture.h"
#include "ScriptNames.h"
#include "TemporaryCacheRoot.h"

#include <Base/EngineHandles.h>
#include <Conversions.h>
#include <Geometry/VXPoint2D.h>
#include <KoToolkit/QZStyle.h>
#include <KoToolkit/QZTextStyle.h>
#include <Services/DownloadCache.h>
#include <Styles/VXGeoStyle3D.h>
#include <boost/make_shared.hpp>
#include <memory>

using namespace gavrona::testsupport;

namespace
{
using Style = boost::shared_ptr<VXGeoStyle3D>;

// Reads the wrapped engine style's handle through the script method, so tests can compare styles
// by handle; 0 means no engine style is attached.
int handleOf(const Style& style)
{
    return Call(style, "GetQZGeoObject").convert_cast<int>();
}

// The failure value of a property of the same type as `value`.
FB::variant zeroOf(const FB::variant& value)
{
    // Only the type of `value` matters: bool gives false, int gives 0, and anything else gives
    // 0.0, matching the three kinds of read values in kRoundTrips.
    if (value.is_of_type<bool>())
        return false;
    if (value.is_of_type<int>())
        return 0;
    // The remaining kRoundTrips entries are doubles, so 0.0 covers them.
    return 0.0;
}

// Reads the icon name straight from the engine style rather than through the script property, so
// tests see what the engine got, not what the page reads back.
std::string engineIcon(const Style& style)
{
    return UnicodeToStdString(style->GetQZStyle()->GetIconName());
}

// The engine's side textures as one text, which the tests below show as each file followed by ";".
std::string engineSides(const Style& style)
{
    return UnicodeToStdString(style->GetQZStyle()->GetSideTexture());
}

// Every plain property with a value that shows its conversion.
const RoundTrip kRoundTrips[] = {
    {"AltitudeMode", 2, 2},
    {"BottomAltitude", 0.1, 0.10000000149011612}, // a float in the engine
    {"ExtendHeight", -12.5, -12.5},
    {"FillForeColor", 2164195328.0, -2130771968}, // 0x80FF0000 written unsigned reads signed
    {"Fill3DMode", 2, 2},
    {"LineColor", -1, -1},
    {"LineWidth", 0.1, 0.1}, // a double in the engine
    {"MarkerColor", -16777216, -16777216},
    {"MarkerScale", 1.7, static_cast<double>(1.7f)},
    {"MarkerSize", 0.1, 0.10000000149011612},
    {"TilingU", 1e39, std::numeric_limits<double>::infinity()}, // beyond the float range
    {"TilingV", 3.0, 3.0},
    {"IsMarkerSizeFixed", false, false},
    {"MarkerSymbolID", 17, 17},
    {"LineSymbolID", -3, -3},
    {"FillSymbolID", 5, 5},
};

// A style and a cache with a picture server behind it.
class VXGeoStyle3DFilesTest : public MapServerFixture
{
protected:
    // The base set-up runs before the two pictures are written; an ASSERT failure here stops the
    // test before any file test uses them.
    void SetUp() override
    {
        MapServerFixture::SetUp();
        ASSERT_TRUE(writeFixture("icons/pin.png", "pin"));
        ASSERT_TRUE(writeFixture("icons/flag.png", "flag"));
    }

    // The cached file the page's address becomes.
    static std::string local(const std::string& address)
    {
        // Fetching an address that was already fetched does not request it again (the request
        // count check shows one request for many calls), so this gives the same file the style
        // handed to the engine.
        return UnicodeToStdString(DownloadToCache(address).file);
    }

    // Declared before m_style, so the cache root exists before the style is built and is destroyed
    // after it, because members are destroyed in reverse order.
    TemporaryCacheRoot m_cache;
    Style m_style = boost::make_shared<VXGeoStyle3D>();
};
} // namespace

// Properties come first and methods after, each in registration order; a reordering fails this
// test.
TEST(VXGeoStyle3D, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXGeoStyle3D(),
                      {{"AltitudeMode", kGetSet},
                       {"BottomAltitude", kGetSet},
                       {"ExtendHeight", kGetSet},
                       {"FillForeColor", kGetSet},
                       {"Fill3DMode", kGetSet},
                       {"LineColor", kGetSet},
                       {"LineWidth", kGetSet},
                       {"MarkerColor", kGetSet},
                       {"MarkerFile", kGetSet},
                       {"MarkerScale", kGetSet},
                       {"MarkerSize", kGetSet},
                       {"TopTextureFile", kGetSet},
                       {"SideTextureFiles", kGetSet},
                       {"TilingU", kGetSet},
                       {"TilingV", kGetSet},
                       {"IconAnchorPoint", kGetSet},
                       {"IsMarkerSizeFixed", kGetSet},
                       {"MarkerSymbolID", kGetSet},
                       {"LineSymbolID", kGetSet},
                       {"FillSymbolID", kGetSet},
                       {"Clone", kMethod},
                       {"SetAutoRelease", kMethod},
                       {"GetAutoRelease", kMethod},
                       {"GetQZGeoObject", kMethod},
                       {"SetQZGeoObject", kMethod},
                       {"RemoveSideTextureFiles", kMethod},
                       {"AddSideTextureFile", kMethod},
                       {"CommitSideTextureFiles", kMethod}});
}

// For every kRoundTrips entry, writing `written` must read back `read`, for example FillForeColor
// 2164195328 becomes 2164195328 - 4294967296 = -2130771968.
TEST(VXGeoStyle3D, PropertiesRoundTripWithTheEnginesConversions)
{
    ExpectRoundTrips<VXGeoStyle3D>(kRoundTrips);
}

TEST(VXGeoStyle3D, IconAnchorPointIsCopiedAndIgnoresWhatIsNoPoint)
{
    auto style = boost::make_shared<VXGeoStyle3D>();
    // The anchor is changed after it is set, to show the style kept its own copy.
    auto anchor = boost::make_shared<VXPoint2D>(PLTX::PltxPoint2D(0.5, 1));
    Set(style, "IconAnchorPoint", anchor);
    Set(anchor, "X", 9.0);
    auto read = Get(style, "IconAnchorPoint").convert_cast<boost::shared_ptr<VXPoint2D>>();
    ASSERT_TRUE(read);
    EXPECT_EQ(0.5, Get(read, "X").convert_cast<double>());
    // Each read gives a new wrapper, so two reads are distinct objects even though both hold 0.5.
    EXPECT_NE(read, Get(style, "IconAnchorPoint").convert_cast<boost::shared_ptr<VXPoint2D>>());

    // A null, an int and a string are each ignored, and the earlier anchor remains.
    for (const FB::variant& notAPoint : {FB::variant(nullptr), FB::variant(3), FB::variant("x")})
        Set(style, "IconAnchorPoint", notAPoint);
    read = Get(style, "IconAnchorPoint").convert_cast<boost::shared_ptr<VXPoint2D>>();
    EXPECT_EQ(0.5, Get(read, "X").convert_cast<double>());
}

TEST(VXGeoStyle3D, CloneCopiesTheEngineStyleIntoAnOwningStyle)
{
    auto style = boost::make_shared<VXGeoStyle3D>();
    for (const RoundTrip& r : kRoundTrips)
        Set(style, r.name, r.written);
    auto clone = Call(style, "Clone").convert_cast<Style>();
    ASSERT_TRUE(clone);
    // The clone has its own engine style, so its handle differs from the original's.
    EXPECT_NE(handleOf(style), handleOf(clone));
    // The clone owns its engine style, whatever the original's flag is.
    EXPECT_TRUE(Call(clone, "GetAutoRelease").convert_cast<bool>());
    for (const RoundTrip& r : kRoundTrips)
        EXPECT_EQ(r.read, Get(clone, r.name)) << r.name;
    // Writing to the clone must leave the original's LineWidth at 0.1, so the two share no engine
    // state.
    Set(clone, "LineWidth", 9.0);
    EXPECT_EQ(0.1, Get(style, "LineWidth").convert_cast<double>());
}

TEST(VXGeoStyle3D, SetQZGeoObjectReplacesOnlyWithALiveStyle)
{
    // Counting live engine styles lets the test tell which wrapper deleted which style.
    const int before = QZR::QZStyle::GetLiveInstances();
    {
        auto style = boost::make_shared<VXGeoStyle3D>();
        const int own = handleOf(style);
        EXPECT_NE(0, own);
        auto textStyle = std::make_unique<QZR::QZTextStyle>();
        int stale = 0;
        {
            // The style is destroyed at the end of this block, so `stale` names no live style.
            QZR::QZStyle gone;
            stale = EngineHandles::ToHandle(&gone);
        }
        // An unknown number, a stale handle and a live engine text style are each refused, and the
        // style keeps its own handle.
        for (int handle : {424242, stale, EngineHandles::ToHandle(textStyle.get())})
        {
            SCOPED_TRACE(handle);
            Call(style, "SetQZGeoObject", {handle});
            EXPECT_EQ(own, handleOf(style));
        }

        auto view = boost::make_shared<VXGeoStyle3D>();
        // With auto-release off, the view leaves deleting to viewOwn, which takes the view's own
        // engine style so that style is deleted when the block ends.
        Call(view, "SetAutoRelease", {false});
        std::unique_ptr<QZR::QZStyle> viewOwn(view->GetQZStyle());
        // The view now reaches the same engine style as `style` without owning it; the count stays
        // at before + 2 (that style and viewOwn's).
        Call(view, "SetQZGeoObject", {own});
        EXPECT_EQ(before + 2, QZR::QZStyle::GetLiveInstances()) << "a view deletes nothing";

        // Handle 0 on an owning style deletes its engine style, leaving only viewOwn's, and the
        // view then reads 0 too.
        Call(style, "SetQZGeoObject", {0});
        EXPECT_EQ(before + 1, QZR::QZStyle::GetLiveInstances());
        EXPECT_EQ(0, handleOf(style));
        EXPECT_EQ(0, handleOf(view)) << "the view no longer reaches the deleted style";
        // Every write to the detached style is ignored, and every read gives zeroOf of the
        // expected type.
        for (const RoundTrip& r : kRoundTrips)
        {
            Set(style, r.name, r.written); // nothing to write to, nothing happens
            EXPECT_EQ(zeroOf(r.read), Get(style, r.name)) << r.name;
        }
        EXPECT_TRUE(Get(style, "IconAnchorPoint").is_null());
        EXPECT_TRUE(Call(style, "Clone").is_null());
    }
    // viewOwn deletes the last engine style at the end of the block, bringing the count back to
    // where it started.
    EXPECT_EQ(before, QZR::QZStyle::GetLiveInstances());
}

// Pending side textures are handed over as they are, unresolved entries included.
TEST(VXGeoStyle3D, PendingSideTexturesAreCommittedAsTheyStand)
{
    gavrona::testsupport::TemporaryCacheRoot cache;
    auto style = boost::make_shared<VXGeoStyle3D>();
    // An entry that is no address is still kept in the pending list, and is committed as an empty
    // name followed by ";".
    Call(style, "AddSideTextureFile", {std::string("not an address")});
    Call(style, "CommitSideTextureFiles");
    EXPECT_EQ(";", engineSides(style));
    Call(style, "CommitSideTextureFiles");
    EXPECT_EQ(";", engineSides(style)) << "committing again gives the same text";
    // The engine holds ";", yet the property reads no entries.
    EXPECT_TRUE(Get(style, "SideTextureFiles").convert_cast<std::vector<std::string>>().empty());

    // After the pending list is removed, a commit writes an empty text.
    Call(style, "RemoveSideTextureFiles");
    Call(style, "CommitSideTextureFiles");
    EXPECT_EQ("", engineSides(style));
}

// The page reads back what it gave; the engine gets the cached file.
TEST_F(VXGeoStyle3DFilesTest, MarkerFileGivesTheEngineTheCachedFile)
{
    const std::string pin = url("/icons/pin.png");
    // The page reads back the address it wrote, while the engine gets the cached local file under
    // resource/downloads/.
    Set(m_style, "MarkerFile", pin);
    EXPECT_EQ(pin, Get(m_style, "MarkerFile").convert_cast<std::string>());
    EXPECT_EQ(local(pin), engineIcon(m_style));
    EXPECT_NE(std::string::npos, engineIcon(m_style).find("resource/downloads/"));

    // A clone has no address to read back, so it reads the engine's local path.
    auto clone = Call(m_style, "Clone").convert_cast<Style>();
    EXPECT_EQ(local(pin), Get(clone, "MarkerFile").convert_cast<std::string>())
        << "a clone reads the engine's local path";

    // An address that cannot be fetched clears the icon, and is still read back; so does "".
    for (const std::string& unresolved : {url("/icons/missing.png"), std::string("")})
    {
        SCOPED_TRACE(unresolved);
        Set(m_style, "MarkerFile", pin);
        // The pin is restored each round, so the clearing that follows is seen in every round.
        ASSERT_EQ(local(pin), engineIcon(m_style));
        Set(m_style, "MarkerFile", unresolved);
        EXPECT_EQ(unresolved, Get(m_style, "MarkerFile").convert_cast<std::string>());
        EXPECT_EQ("", engineIcon(m_style));
        auto cleared = Call(m_style, "Clone").convert_cast<Style>();
        EXPECT_EQ("", Get(cleared, "MarkerFile").convert_cast<std::string>())
            << "the engine's icon was cleared";
    }
    // All the Set and local calls above cause a single request, so repeats are served from the
    // cache.
    EXPECT_EQ(1u, mapServer().requestCount("/icons/pin.png"));
}

TEST_F(VXGeoStyle3DFilesTest, TopTextureFileGivesTheEngineTheCachedFile)
{
    // Unlike the marker test, a plain text that is no address is also tried; each unresolved value
    // clears the top texture.
    const std::string flag = url("/icons/flag.png");
    for (const std::string& unresolved :
         {url("/icons/missing.png"), std::string("no address"), std::string("")})
    {
        SCOPED_TRACE(unresolved);
        Set(m_style, "TopTextureFile", flag);
        EXPECT_EQ(flag, Get(m_style, "TopTextureFile").convert_cast<std::string>());
        EXPECT_EQ(local(flag), UnicodeToStdString(m_style->GetQZStyle()->GetTopTexture()));
        Set(m_style, "TopTextureFile", unresolved);
        EXPECT_EQ(unresolved, Get(m_style, "TopTextureFile").convert_cast<std::string>());
        EXPECT_EQ("", UnicodeToStdString(m_style->GetQZStyle()->GetTopTexture()));
        auto cleared = Call(m_style, "Clone").convert_cast<Style>();
        EXPECT_EQ("", Get(cleared, "TopTextureFile").convert_cast<std::string>())
            << "the engine's top texture was cleared";
    }
}

// Side textures: the engine gets the files that resolve, each followed by ";".
TEST_F(VXGeoStyle3DFilesTest, SideTextureFilesJoinTheResolvedFiles)
{
    const std::string bad = url("/icons/missing.png");
    const std::string pin = url("/icons/pin.png");
    const std::string flag = url("/icons/flag.png");
    // Setting the list skips files that do not resolve: {bad, pin, flag} becomes "pin;flag;" with
    // both local paths.
    Set(m_style, "SideTextureFiles", std::vector<std::string>{bad, pin, flag});
    EXPECT_EQ(local(pin) + ";" + local(flag) + ";", engineSides(m_style));
    EXPECT_EQ((std::vector<std::string>{bad, pin, flag}),
              Get(m_style, "SideTextureFiles").convert_cast<std::vector<std::string>>());

    // An empty list leaves the engine unchanged, and the property then falls back to the engine's
    // files, split at ";".
    Set(m_style, "SideTextureFiles", std::vector<std::string>{});
    EXPECT_EQ(local(pin) + ";" + local(flag) + ";", engineSides(m_style))
        << "an empty list leaves the engine's side textures";
    EXPECT_EQ((std::vector<std::string>{local(pin), local(flag)}),
              Get(m_style, "SideTextureFiles").convert_cast<std::vector<std::string>>())
        << "and then reads them back from the engine";

    // Unlike setting the list, adding and committing keeps the unresolved entry as an empty name,
    // giving ";flag;".
    Call(m_style, "RemoveSideTextureFiles");
    Call(m_style, "AddSideTextureFile", {bad});
    Call(m_style, "AddSideTextureFile", {flag});
    Call(m_style, "CommitSideTextureFiles");
    EXPECT_EQ(";" + local(flag) + ";", engineSides(m_style));
}
