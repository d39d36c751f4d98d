/*
 * Checks the scriptable text style: ordered script names, each property's conversion via
 * kRoundTrips, the eight-bit alignment, cloning, and moving engine text styles between wrappers by
 * handle. liveTextStyles counts engine text styles, so the handle test can tell which wrapper
 * deleted one. A wrapper whose auto-release flag is off leaves its engine style for someone else
 * to delete.
 */
#include "ScriptNames.h"

#include <Base/EngineHandles.h>
#include <KoToolkit/QZStyle.h>
#include <KoToolkit/QZTextStyle.h>
#include <Styles/VXTextStyle.h>
#include <boost/make_shared.hpp>
#include <memory>

using namespace gavrona::testsupport;

namespace
{
using Style = boost::shared_ptr<VXTextStyle>;

// Counts engine text styles only, not all engine styles.
int liveTextStyles()
{
    return QZR::QZTextStyle::GetLiveInstances();
}

// The handle of the wrapped engine text style; 0 once it is detached.
int handleOf(const Style& style)
{
    return Call(style, "GetQZGeoObject").convert_cast<int>();
}

// Every property with a value that shows its conversion.
const RoundTrip kRoundTrips[] = {
    {"Alignment", 258, 2}, // the engine keeps 8 bits
    {"BackColor", -16777216, -16777216},
    {"BackOpaque", true, true},
    {"Bold", true, true},
    {"FontHeight", 0.1, 0.1},
    {"FontName",
     std::string("Noto Sans CJK 思源黑体 Ωμέγα"),
     std::string("Noto Sans CJK 思源黑体 Ωμέγα")},
    {"FontScale", 2.5, 2.5},
    {"FontWidth", 7.25, 7.25},
    {"IsSizeFixed", false, false},
    {"FixedSize", 33.0, 33.0},
    {"Italic", true, true},
    {"ItalicAngle", -15.5, -15.5},
    {"OpaqueRate", 55, 55},
    {"Outline", true, true},
    {"Rotation", 370.0, 370.0}, // no angle folding
    {"Shadow", true, true},
    {"Strikeout", true, true},
    {"Underline", true, true},
    {"Weight", 700, 700},
    {"ForeColor", 4278190335.0, -16776961}, // 0xFF0000FF written unsigned reads back signed
};
} // namespace

// Twenty properties in registration order, then the five methods shared with the other styles.
TEST(VXTextStyle, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(
        VXTextStyle(),
        {{"Alignment", kGetSet},      {"BackColor", kGetSet},      {"BackOpaque", kGetSet},
         {"Bold", kGetSet},           {"FontHeight", kGetSet},     {"FontName", kGetSet},
         {"FontScale", kGetSet},      {"FontWidth", kGetSet},      {"IsSizeFixed", kGetSet},
         {"FixedSize", kGetSet},      {"Italic", kGetSet},         {"ItalicAngle", kGetSet},
         {"OpaqueRate", kGetSet},     {"Outline", kGetSet},        {"Rotation", kGetSet},
         {"Shadow", kGetSet},         {"Strikeout", kGetSet},      {"Underline", kGetSet},
         {"Weight", kGetSet},         {"ForeColor", kGetSet},      {"Clone", kMethod},
         {"SetAutoRelease", kMethod}, {"GetAutoRelease", kMethod}, {"GetQZGeoObject", kMethod},
         {"SetQZGeoObject", kMethod}});
}

// ForeColor 4278190335 reads back as 4278190335 - 4294967296 = -16776961.
TEST(VXTextStyle, PropertiesRoundTripWithTheEnginesConversions)
{
    ExpectRoundTrips<VXTextStyle>(kRoundTrips);
}

TEST(VXTextStyle, AlignmentKeepsItsLowEightBits)
{
    const struct
    {
        int written, read;
    } cases[] = {{2, 2}, {258, 2}, {-1, 255}, {255, 255}, {256, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.written);
        // A fresh style per case, so no case depends on the one before it.
        auto style = boost::make_shared<VXTextStyle>();
        Set(style, "Alignment", c.written);
        EXPECT_EQ(c.read, Get(style, "Alignment").convert_cast<int>());
    }
}

TEST(VXTextStyle, CloneCopiesEverySettingIntoAnOwningStyle)
{
    auto style = boost::make_shared<VXTextStyle>();
    for (const RoundTrip& r : kRoundTrips)
        Set(style, r.name, r.written);
    // With auto-release off, `kept` takes the original engine style and deletes it at the end of
    // the test, while the clone still owns its own.
    Call(style, "SetAutoRelease", {false});
    std::unique_ptr<QZR::QZTextStyle> kept(style->GetQZTextStyle());

    auto clone = Call(style, "Clone").convert_cast<Style>();
    ASSERT_TRUE(clone);
    EXPECT_NE(handleOf(style), handleOf(clone));
    EXPECT_TRUE(Call(clone, "GetAutoRelease").convert_cast<bool>());
    for (const RoundTrip& r : kRoundTrips)
        EXPECT_EQ(r.read, Get(clone, r.name)) << r.name;
}

// Handles move engine text styles between objects; the flag decides who deletes.
TEST(VXTextStyle, SetQZGeoObjectReplacesOnlyWithALiveTextStyle)
{
    // Counted before any wrapper exists, so the checks below are relative to this value.
    const int before = liveTextStyles();
    {
        auto style = boost::make_shared<VXTextStyle>();
        auto other = boost::make_shared<VXTextStyle>();
        // Weight 900 marks other's engine style, so it can be recognised after it moves.
        Set(other, "Weight", 900);
        const int own = handleOf(style);
        EXPECT_NE(0, own);

        auto notAText = std::make_unique<QZR::QZStyle>();
        // An unknown number, a negated live handle and an engine style that is no text style are
        // each refused.
        for (int handle : {123456, -own, EngineHandles::ToHandle(notAText.get())})
        {
            SCOPED_TRACE(handle);
            Call(style, "SetQZGeoObject", {handle});
            EXPECT_EQ(own, handleOf(style));
        }

        // Other stops owning its engine style, so `style` can take it; style deletes its own,
        // leaving one, and now reads 900 and owns it.
        Call(other, "SetAutoRelease", {false});
        Call(style, "SetQZGeoObject", {handleOf(other)});
        EXPECT_EQ(before + 1, liveTextStyles()) << "the owned one was deleted";
        EXPECT_EQ(900, Get(style, "Weight").convert_cast<int>());
        EXPECT_TRUE(Call(style, "GetAutoRelease").convert_cast<bool>());

        // Handle 0 deletes the engine style both wrappers reached, and `other`, now only a view,
        // reads Weight 0.
        Call(style, "SetQZGeoObject", {0});
        EXPECT_EQ(before, liveTextStyles());
        EXPECT_EQ(0, handleOf(style));
        EXPECT_EQ(0, Get(other, "Weight").convert_cast<int>()) << "the view sees it gone";
        for (const RoundTrip& r : kRoundTrips)
            Set(style, r.name, r.written); // nothing to write to, nothing happens
        // FontName's failure value is the empty string.
        EXPECT_EQ(std::string(), Get(style, "FontName").convert_cast<std::string>());
        EXPECT_TRUE(Call(style, "Clone").is_null());
    }
    // Every engine text style made in the block has been deleted.
    EXPECT_EQ(before, liveTextStyles());
}
