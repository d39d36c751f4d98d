/*
 * Tests for the colour packing macros, PltxColorset, and the value semantics of PltxStyle and
 * PltxTextStyle. The colour cases fix the byte layout: red in the low byte, alpha in the high
 * byte, and PLTXRGB equal to the packed value with alpha forced to 0xFF. Each style test changes
 * one member of a default-built object, then requires equality to notice the change and both copy
 * and assignment to keep it.
 */
#include <KoBase/PltxColor.h>
#include <KoBase/PltxColorset.h>
#include <KoBase/PltxStyle.h>
#include <KoBase/PltxTextStyle.h>
#include <functional>
#include <gtest/gtest.h>

using namespace PLTX;

TEST(PltxColor, PacksRedLowAndAlphaHigh)
{
    struct Case
    {
        uint32_t red, green, blue, alpha;
        uint32_t packed;
    };
    // Channels 0x12, 0x34, 0x56 and 0x78 pack to 0x78563412, red in the lowest byte. In the last
    // case, 0x1FF keeps 0xFF, 0x100 keeps 0 and 0x180 keeps 0x80.
    const Case cases[] = {
        {0x12, 0x34, 0x56, 0x78, 0x78563412u},
        {255, 0, 0, 255, 0xFF0000FFu},
        {0, 0, 255, 0, 0x00FF0000u},
        // Channels keep their low 8 bits.
        {0x1FF, 0x100, 0xFFFFFFFFu, 0x180, 0x80FF00FFu},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.packed);
        EXPECT_EQ(c.packed, PLTXRGBA(c.red, c.green, c.blue, c.alpha));
        EXPECT_EQ(c.red & 0xFF, PLTXREDVAL(c.packed));
        EXPECT_EQ(c.green & 0xFF, PLTXGREENVAL(c.packed));
        EXPECT_EQ(c.blue & 0xFF, PLTXBLUEVAL(c.packed));
        EXPECT_EQ(c.alpha & 0xFF, PLTXALPHAVAL(c.packed));
        // PLTXRGB ignores alpha and always sets the top byte.
        EXPECT_EQ(c.packed | 0xFF000000u, PLTXRGB(c.red, c.green, c.blue));
    }
    // The static_assert also shows that PLTXRGB can be used in constant expressions.
    static_assert(PLTXRGB(0, 0, 0) == 0xFF000000u, "PLTXRGB is opaque");
}

TEST(PltxColorset, KeepsColoursByPosition)
{
    PltxColorset palette;
    EXPECT_EQ(0u, palette.GetCount());
    // Add returns the index the colour was stored at.
    EXPECT_EQ(0u, palette.Add(PLTXRGB(1, 2, 3)));
    EXPECT_EQ(1u, palette.Add(PLTXRGB(4, 5, 6)));
    EXPECT_TRUE(palette.SetAt(1, PLTXRGB(7, 8, 9)));
    EXPECT_EQ(PLTXRGB(7, 8, 9), palette.GetAt(1));
    // SetAt past the end returns false and does not grow the set. GetAt of any index outside the
    // set gives 0, including 0xFFFFFFFF.
    EXPECT_FALSE(palette.SetAt(2, 1));
    EXPECT_EQ(0u, palette.GetAt(2));
    EXPECT_EQ(0u, palette.GetAt(0xFFFFFFFFu));
    // A colour set can be built from a braced list and compares equal when its colours match by
    // position.
    EXPECT_EQ(PltxColorset({PLTXRGB(1, 2, 3), PLTXRGB(7, 8, 9)}), palette);
    palette.RemoveAll();
    EXPECT_EQ(0u, palette.GetCount());
}

// Equality must see every member: a change to any one of them makes two styles differ, and a
// copy or an assignment carries it.
TEST(PltxStyle, EqualityAndCopiesSeeEveryMember)
{
    // Each lambda changes one member. The test requires every change to make the style differ from
    // a default one, so a member missing from this list goes unchecked.
    const std::function<void(PltxStyle&)> changes[] = {
        [](PltxStyle& s) { s.symbolId = 3; },
        [](PltxStyle& s) { s.symbolSize = 4.5; },
        [](PltxStyle& s) { s.symbolAngle = 90; },
        [](PltxStyle& s) { s.symbolColor = PLTXRGB(1, 0, 0); },
        [](PltxStyle& s) { s.lineId = 2; },
        [](PltxStyle& s) { s.lineWidth = 0.7; },
        [](PltxStyle& s) { s.lineColor = PLTXRGBA(0, 0, 0, 0); },
        [](PltxStyle& s) { s.fillId = 5; },
        [](PltxStyle& s) { s.fillForeColor = PLTXRGB(0, 1, 0); },
        [](PltxStyle& s) { s.fillBackColor = PLTXRGB(0, 0, 1); },
        [](PltxStyle& s) { s.fillBackOpaque = true; },
    };
    for (size_t i = 0; i < std::size(changes); ++i)
    {
        SCOPED_TRACE(i);
        PltxStyle changed;
        changes[i](changed);
        EXPECT_NE(PltxStyle(), changed);
        PltxStyle copy(changed);
        PltxStyle assigned;
        assigned = changed;
        EXPECT_EQ(changed, copy);
        EXPECT_EQ(changed, assigned);
    }
}

TEST(PltxTextStyle, EqualityAndCopiesSeeEveryMember)
{
    // The same scheme as PltxStyle, one lambda per text style member.
    const std::function<void(PltxTextStyle&)> changes[] = {
        [](PltxTextStyle& s) { s.faceName = PltxUnicodeString("Mono"); },
        [](PltxTextStyle& s) { s.charset = PLTXCharset::UTF8; },
        [](PltxTextStyle& s) { s.height = 12; },
        [](PltxTextStyle& s) { s.width = 3; },
        [](PltxTextStyle& s) { s.angle = 45; },
        [](PltxTextStyle& s) { s.weight = 700; },
        [](PltxTextStyle& s) { s.align = 4; },
        [](PltxTextStyle& s) { s.foreColor = PLTXRGB(9, 9, 9); },
        [](PltxTextStyle& s) { s.backColor = PLTXRGB(8, 8, 8); },
        [](PltxTextStyle& s) { s.backOpaque = true; },
        [](PltxTextStyle& s) { s.italic = true; },
        [](PltxTextStyle& s) { s.underline = true; },
        [](PltxTextStyle& s) { s.strikeout = true; },
        [](PltxTextStyle& s) { s.shadow = true; },
        [](PltxTextStyle& s) { s.outline = true; },
        [](PltxTextStyle& s) { s.fixedSize = true; },
    };
    // A default-built text style uses the Default charset.
    EXPECT_EQ(PLTXCharset::Default, PltxTextStyle().charset);
    for (size_t i = 0; i < std::size(changes); ++i)
    {
        SCOPED_TRACE(i);
        PltxTextStyle changed;
        changes[i](changed);
        EXPECT_NE(PltxTextStyle(), changed);
        PltxTextStyle copy(changed);
        PltxTextStyle assigned;
        assigned = changed;
        EXPECT_EQ(changed, copy);
        EXPECT_EQ(changed, assigned);
    }
}
