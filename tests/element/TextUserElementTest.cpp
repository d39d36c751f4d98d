/*
 * Checks that PltxElemText and PltxElemUser copy their arrays and text style through Make, the
 * copy constructor and assignment. Each test fills an element, copies it into another, and resets
 * or destroys the source before comparing. The comparison uses a single text rendering from
 * ElementTestSupport::describe, so a copy that shares storage with the source shows up as a
 * different string. Make from an element is also fed the target itself and null.
 */
#include "ElementTestSupport.h"

#include <KoBase/PltxStyle.h>
#include <KoElement/PltxElemText.h>
#include <KoElement/PltxElemUser.h>
#include <gtest/gtest.h>
#include <memory>

using namespace PLTX;
using ElementTestSupport::arrayOf;
using ElementTestSupport::describe;

namespace
{
// Weight, colour and face name all differ from a default PltxTextStyle, so a style that loses any
// of them compares unequal.
PltxTextStyle boldRed()
{
    PltxTextStyle style;
    style.weight = 700;
    style.foreColor = PLTXRGB(255, 0, 0);
    style.faceName = PltxUnicodeString("Serif");
    return style;
}

// Joins points, texts and values into one string, so one comparison covers all three arrays and
// their sizes.
std::string held(const PltxElemText& e)
{
    return describe(std::tie(e.points, e.texts, e.values));
}

std::unique_ptr<PltxElemText> filledText()
{
    auto text = std::make_unique<PltxElemText>();
    EXPECT_TRUE(text->Make(arrayOf<PltxPoint2D>({{1, 2}, {3, 4}}, 2),
                           arrayOf<PltxUnicodeString>({"Nord", u8"Ch\u00e2teau"}, 3),
                           arrayOf<double>({0.5}, 1),
                           boldRed()));
    return text;
}

// Rendering of filledText(): each array lists its elements, then a slash and the number passed as
// arrayOf's second argument, which is 2, 3 and 1 here.
const char* const kFilled = "[(1 2) (3 4) ]/2; [\"Nord\" \"Ch\u00e2teau\" ]/3; [0.5 ]/1; ";
} // namespace

TEST(PltxElemText, MakeStoresTheArraysAndTheTextStyle)
{
    PltxElemText text;
    EXPECT_EQ(PltxTextStyle(), text.textStyle);
    auto filled = filledText();
    EXPECT_EQ(kFilled, held(*filled));
    EXPECT_EQ(boldRed(), filled->textStyle);

    // The source gets a tag and a style only to show that Make from an element leaves the target's
    // tag at 0 and its style null.
    filled->tag = 3;
    filled->style = new PltxStyle();
    EXPECT_TRUE(text.Make(filled.get()));
    // With the source destroyed first, the target can pass only by holding its own copies of the
    // arrays.
    filled.reset();
    EXPECT_EQ(kFilled, held(text));
    EXPECT_EQ(boldRed(), text.textStyle);
    EXPECT_EQ(0, text.tag);
    EXPECT_EQ(nullptr, text.style);
}

TEST(PltxElemText, MakeWithItsOwnArraysKeepsThemAndTakesTheNewStyle)
{
    auto text = filledText();
    PltxTextStyle italic;
    italic.italic = true;
    // The element's own arrays are passed back in, so each array is replaced by itself while only
    // the text style changes.
    EXPECT_TRUE(text->Make(text->points, text->texts, text->values, italic));
    EXPECT_EQ(kFilled, held(*text));
    EXPECT_EQ(italic, text->textStyle);
    EXPECT_TRUE(text->Make(text.get()));
    EXPECT_EQ(kFilled, held(*text));
    EXPECT_FALSE(text->Make(nullptr));
}

TEST(PltxElemText, CopiesOwnTheirData)
{
    auto source = filledText();
    source->style = new PltxStyle();
    // The copy constructor and assignment are both checked after the source is gone; unlike Make,
    // they carry a non-null style.
    PltxElemText copy(*source);
    PltxElemText assigned;
    assigned = *source;
    source.reset();
    for (const PltxElemText* e : {&copy, &assigned})
    {
        EXPECT_EQ(kFilled, held(*e));
        EXPECT_EQ(boldRed(), e->textStyle);
        EXPECT_NE(nullptr, e->style);
    }
}

TEST(PltxElemUser, MakeCopiesTheBytes)
{
    PltxElemUser source;
    // Three bytes with 16 as the second argument; after Make, the target's description has to
    // match the source's exactly.
    source.data = arrayOf<unsigned char>({0, 255, 7}, 16);
    source.tag = 5;
    PltxElemUser target;
    // A byte already in the target has to be replaced, not kept in front of the copied ones.
    target.data.Add(1);
    EXPECT_TRUE(target.Make(&source));
    EXPECT_EQ(describe(std::tie(source.data)), describe(std::tie(target.data)));
    EXPECT_EQ(0, target.tag);

    EXPECT_TRUE(target.Make(&target));
    EXPECT_EQ(describe(std::tie(source.data)), describe(std::tie(target.data)));
    // The failed Make with null leaves the three copied bytes in place.
    EXPECT_FALSE(target.Make(nullptr));
    EXPECT_EQ(3u, target.data.GetSize());

    // Unlike Make, the copy constructor carries the tag over.
    PltxElemUser copy(source);
    EXPECT_EQ(describe(std::tie(source.data)), describe(std::tie(copy.data)));
    EXPECT_EQ(5, copy.tag);
}
