/*
 * Tests the scripted 3D text object and its text parts, driving each object only through its
 * script names with the Get, Set and Call helpers. The small helpers build parts with a string and
 * an anchor, build texts from parts, and read a text's style and font height. The text tests cover
 * how AddPart, GetPart, SetPart, InsertPart, RemovePart and IndexOf use part indexes and copies,
 * and how the TextStyle view relates to the engine text. The part tests check that the anchor is
 * one object for the part's life and that Clone gives an independent anchor.
 */
#include "Geometry3DTesting.h"

#include <Geometry3D/VXGeoText3D.h>
#include <KoGeometry3D/QZGeoText3D.h>
#include <Styles/VXTextStyle.h>
#include <limits>

using namespace gavrona::testsupport;

namespace
{
using Part = boost::shared_ptr<VXTextPart3D>;
using TextStyle = boost::shared_ptr<VXTextStyle>;

// Builds an unattached part whose anchor defaults to the origin, so cases that do not care about
// position can pass only the string.
Part part(const std::string& text, double x = 0, double y = 0, double z = 0)
{
    auto p = boost::make_shared<VXTextPart3D>();
    Set(p, "Text", text);
    Set(p, "AnchorPoint", Point3D(x, y, z));
    return p;
}

// Adds the parts in order and ignores each AddPart answer, so a rejected part is silently left out
// of the built text.
boost::shared_ptr<VXGeoText3D> textOf(std::initializer_list<Part> parts)
{
    auto text = boost::make_shared<VXGeoText3D>();
    for (const Part& p : parts)
        Call(text, "AddPart", {p});
    return text;
}

TextStyle textStyleOf(const boost::shared_ptr<VXGeoText3D>& text)
{
    return Get(text, "TextStyle").convert_cast<TextStyle>();
}

double fontHeightOf(const TextStyle& style)
{
    return Get(style, "FontHeight").convert_cast<double>();
}

// Fixture for the tests that use TEST_F; it adds no members of its own to NoEngineLeakTest.
class VXGeoText3DTest : public NoEngineLeakTest
{
};
} // namespace

TEST(VXGeoText3D, RegistersTheGeometryNamesThenItsOwn)
{
    // The expected list is the shared 3D geometry names with these appended, each tagged as
    // get-only, get and set, or method.
    ExpectScriptNames(VXGeoText3D(),
                      Geometry3DNamesAnd({{"PartCount", kGet},
                                          {"Text", kGet},
                                          {"TextStyle", kGetSet},
                                          {"AddPart", kMethod},
                                          {"GetPart", kMethod},
                                          {"IndexOf", kMethod},
                                          {"InsertPart", kMethod},
                                          {"RemovePart", kMethod},
                                          {"SetPart", kMethod}}));
}

// "AddPart" answers 1 or 0, not an index; "Text" joins the parts' strings with nothing between.
TEST_F(VXGeoText3DTest, AddPartAnswersOneOrZeroAndTextJoinsTheParts)
{
    // A NaN coordinate is used as an anchor that is not a valid point, so such a part is rejected.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char* what;
        std::vector<FB::variant> parts;
        std::vector<int> answers;
        std::string text;
    } cases[] = {
        {"none", {}, {}, ""},
        {"abc", {part("abc")}, {1}, "abc"},
        {"ab then cd", {part("ab"), part("cd", 5, 5, 5)}, {1, 1}, "abcd"},
        {"empty strings", {part(""), part("x"), part("")}, {1, 1, 1}, "x"},
        {"no anchor", {part("ab"), part("zz", nan, 0, 0)}, {1, 0}, "ab"},
        {"null", {part("ab"), nullptr}, {1, 0}, "ab"},
        {"not a part", {part("ab"), Point3D(1, 2, 3)}, {1, 0}, "ab"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto text = boost::make_shared<VXGeoText3D>();
        std::vector<int> answers;
        for (const FB::variant& p : c.parts)
            answers.push_back(Call(text, "AddPart", {p}).convert_cast<int>());
        EXPECT_EQ(c.answers, answers);
        EXPECT_EQ(c.text, Get(text, "Text").convert_cast<std::string>());
        // IsEmpty is expected only in the "none" case; in "empty strings" the joined text is "x",
        // so it is not empty either.
        EXPECT_EQ(c.text.empty() && answers.empty(), Get(text, "IsEmpty").convert_cast<bool>());
    }
}

TEST_F(VXGeoText3DTest, GetPartGivesANewCopyOrNull)
{
    Part given = part("ab", 1, 2, 3);
    Set(given, "Rotation", 30.0);
    // The parts are added, and then the given part is changed; the text still reads "abcd", so
    // adding stores a copy and not the caller's object.
    auto text = textOf({given, part("cd")});
    Set(given, "Text", std::string("changed"));
    EXPECT_EQ("abcd", Get(text, "Text").convert_cast<std::string>()) << "the part was copied";

    // Index 2 equals the part count here, so valid indexes run from 0 up to count minus 1 and both
    // ends outside that range give null.
    for (int index : {-1, 2})
    {
        SCOPED_TRACE(index);
        EXPECT_TRUE(Call(text, "GetPart", {index}).is_null());
    }
    auto first = Call(text, "GetPart", {0}).convert_cast<Part>();
    auto again = Call(text, "GetPart", {0}).convert_cast<Part>();
    ASSERT_TRUE(first && again);
    // Two reads of the same index give different objects, so each GetPart builds a fresh copy
    // carrying the text, rotation and anchor.
    EXPECT_NE(first, again);
    EXPECT_EQ("ab", Get(first, "Text").convert_cast<std::string>());
    EXPECT_EQ(30.0, Get(first, "Rotation").convert_cast<double>());
    EXPECT_EQ(PLTX::PltxPoint3D(1, 2, 3), first->GetAnchorPoint()->GetValue());

    // Editing the copy does not reach the text; only SetPart writes it back, which turns "abcd"
    // into "xycd".
    Set(first, "Text", std::string("xy"));
    EXPECT_EQ("abcd", Get(text, "Text").convert_cast<std::string>());
    EXPECT_TRUE(Call(text, "SetPart", {0, first}).convert_cast<bool>());
    EXPECT_EQ("xycd", Get(text, "Text").convert_cast<std::string>());
}

TEST_F(VXGeoText3DTest, IndexOfComparesTheStringAlone)
{
    auto text = textOf({part("ab"), part("cd", 1, 1, 1), part("cd", 2, 2, 2)});
    // Both "cd" parts differ from the probe in anchor, yet the answer is 1, the first part whose
    // string matches.
    EXPECT_EQ(1, Call(text, "IndexOf", {part("cd", 9, 9, 9)}).convert_cast<int>());
    EXPECT_EQ(0, Call(text, "IndexOf", {Call(text, "GetPart", {0})}).convert_cast<int>());
    // "abcd" is the joined text, not any one part's string, so it matches no part.
    EXPECT_EQ(-1, Call(text, "IndexOf", {part("abcd")}).convert_cast<int>());
    EXPECT_EQ(-1, Call(text, "IndexOf", {nullptr}).convert_cast<int>());
}

TEST_F(VXGeoText3DTest, InsertRemoveAndSetFollowThePartIndexes)
{
    auto text = textOf({part("b")});
    EXPECT_TRUE(Call(text, "InsertPart", {0, part("a")}).convert_cast<bool>());
    // Insert accepts any index from 0 up to the count inclusive: with two parts, index 2 appends
    // "c".
    EXPECT_TRUE(Call(text, "InsertPart", {2, part("c")}).convert_cast<bool>());
    // After the two inserts there are three parts, so 4 lies beyond the append position and is
    // refused.
    EXPECT_FALSE(Call(text, "InsertPart", {4, part("d")}).convert_cast<bool>());
    EXPECT_FALSE(Call(text, "InsertPart", {-1, part("d")}).convert_cast<bool>());
    EXPECT_FALSE(Call(text, "InsertPart", {0, nullptr}).convert_cast<bool>());
    EXPECT_EQ("abc", Get(text, "Text").convert_cast<std::string>());
    // With three parts, index 3 is past the last part, so SetPart and RemovePart both refuse it
    // while InsertPart would append there.
    EXPECT_FALSE(Call(text, "SetPart", {3, part("d")}).convert_cast<bool>());
    EXPECT_FALSE(Call(text, "RemovePart", {3}).convert_cast<bool>());
    EXPECT_TRUE(Call(text, "RemovePart", {1}).convert_cast<bool>());
    EXPECT_EQ("ac", Get(text, "Text").convert_cast<std::string>());
    EXPECT_EQ(2, Get(text, "PartCount").convert_cast<int>());
}

// A written owning text style gives its settings to the text and becomes the text's view.
TEST_F(VXGeoText3DTest, WritingTextStyleTurnsTheWrittenObjectIntoTheView)
{
    auto text = textOf({part("ab")});
    const TextStyle before = textStyleOf(text);
    // Reading TextStyle twice gives the same object, so the view is made once and kept.
    EXPECT_EQ(before, textStyleOf(text));
    EXPECT_FALSE(Owns(before));
    Call(before, "SetAutoRelease", {true});
    EXPECT_FALSE(Owns(before)) << "the text keeps its text style";

    auto style = boost::make_shared<VXTextStyle>();
    Set(style, "FontHeight", 14.0);
    Set(text, "TextStyle", style);
    // The written style was owning, so the text takes its settings and the written object stops
    // owning; "before" now shows the same font height of 14.
    EXPECT_FALSE(Owns(style));
    EXPECT_EQ(style, textStyleOf(text));
    EXPECT_EQ(14.0, fontHeightOf(before)) << "the dropped view still shows the text's style";
    EXPECT_EQ(1, Added().textStyles) << "the written style's own engine style was deleted";

    const int handle = HandleOf(style);
    // The style is now a view, so writing it again keeps the same engine handle.
    Set(text, "TextStyle", style); // no longer owning: nothing happens
    EXPECT_EQ(handle, HandleOf(style));

    auto other = textOf({part("cd")});
    const TextStyle otherView = textStyleOf(other);
    Set(otherView, "FontHeight", 30.0);
    // Writing another text's view and then null both leave the text's style unchanged, with a font
    // height of 14, because only owning styles are taken and null is ignored.
    Set(text, "TextStyle", otherView);
    Set(text, "TextStyle", nullptr);
    EXPECT_EQ(14.0, fontHeightOf(textStyleOf(text)));
    EXPECT_EQ(style, textStyleOf(text));
}

// The view keeps its text alive and follows the engine text when it is replaced.
TEST_F(VXGeoText3DTest, TheTextStyleViewFollowsTheEngineText)
{
    auto text = textOf({part("ab")});
    const TextStyle view = textStyleOf(text);
    auto other = textOf({part("cd")});
    Set(textStyleOf(other), "FontHeight", 22.0);
    // Turning auto release off on "other" lets "text" take over its engine text without it being
    // deleted twice.
    Call(other, "SetAutoRelease", {false});
    Call(text, "SetQZGeoObject", {HandleOf(other)});
    EXPECT_EQ(22.0, fontHeightOf(view));
    EXPECT_EQ("cd", Get(text, "Text").convert_cast<std::string>());

    // With no engine text the view shows handle 0 and a font height of 0.0 instead of failing.
    Call(text, "SetQZGeoObject", {0});
    EXPECT_EQ(0, HandleOf(view));
    EXPECT_EQ(0.0, fontHeightOf(view));

    auto kept = textOf({part("ef")});
    const TextStyle keptView = textStyleOf(kept);
    Set(keptView, "FontHeight", 8.0);
    // The view still reads 8.0 after the last shared pointer to its text is dropped, so it holds
    // its text alive.
    kept.reset();
    EXPECT_EQ(8.0, fontHeightOf(keptView));
}

namespace
{
// Builds a part with only an anchor, leaving its text and rotation at their defaults.
boost::shared_ptr<VXTextPart3D> partAt(double x, double y, double z)
{
    auto part = boost::make_shared<VXTextPart3D>();
    Set(part, "AnchorPoint", Point3D(x, y, z));
    return part;
}

PLTX::PltxPoint3D anchorOf(const boost::shared_ptr<VXTextPart3D>& part)
{
    return Get(part, "AnchorPoint").convert_cast<boost::shared_ptr<VXPoint3D>>()->GetValue();
}
} // namespace

TEST(VXTextPart3D, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXTextPart3D(),
                      {{"Rotation", kGetSet},
                       {"Text", kGetSet},
                       {"AnchorPoint", kGetSet},
                       {"X", kGetSet},
                       {"Y", kGetSet},
                       {"Z", kGetSet},
                       {"Clone", kMethod},
                       {"Offset", kMethod}});
}

// The anchor is the part's own object: reads give it, writes copy into it.
TEST(VXTextPart3D, TheAnchorIsOneObjectForThePartsLife)
{
    auto part = partAt(10, 20, 30);
    auto anchor = Get(part, "AnchorPoint").convert_cast<boost::shared_ptr<VXPoint3D>>();
    EXPECT_EQ(anchor, Get(part, "AnchorPoint").convert_cast<boost::shared_ptr<VXPoint3D>>());
    // Writing X through the anchor shows up in the part's X, and writing the part's Z shows up in
    // the anchor, so both name one point.
    Set(anchor, "X", 11.0);
    EXPECT_EQ(11.0, Get(part, "X").convert_cast<double>());
    Set(part, "Z", 33.0);
    EXPECT_EQ(33.0, anchor->GetZ());

    auto given = Point3D(1, 2, 3);
    // Writing AnchorPoint copies the coordinates into the existing anchor, so the part keeps the
    // same anchor object.
    Set(part, "AnchorPoint", given);
    EXPECT_EQ(anchor, Get(part, "AnchorPoint").convert_cast<boost::shared_ptr<VXPoint3D>>());
    Set(given, "X", 99.0);
    EXPECT_EQ(PLTX::PltxPoint3D(1, 2, 3), anchorOf(part)) << "the given point is not kept";
    // Writing null leaves the anchor at its last value of (1, 2, 3).
    Set(part, "AnchorPoint", nullptr);
    EXPECT_EQ(PLTX::PltxPoint3D(1, 2, 3), anchorOf(part));

    // Offset adds each component to the anchor, so (1, 2, 3) moved by (1, 2, 3) becomes (2, 4, 6).
    Call(part, "Offset", {1.0, 2.0, 3.0});
    EXPECT_EQ(PLTX::PltxPoint3D(2, 4, 6), anchorOf(part));
}

TEST(VXTextPart3D, CloneHasAnAnchorOfItsOwn)
{
    auto part = partAt(10, 20, 30);
    // A text that is not plain ASCII checks that Clone copies the whole string exactly.
    Set(part, "Text", std::string("Grüße, 東京"));
    Set(part, "Rotation", 45.0);
    auto clone = Call(part, "Clone").convert_cast<boost::shared_ptr<VXTextPart3D>>();
    ASSERT_TRUE(clone);
    EXPECT_EQ("Grüße, 東京", Get(clone, "Text").convert_cast<std::string>());
    EXPECT_EQ(45.0, Get(clone, "Rotation").convert_cast<double>());
    EXPECT_NE(Get(part, "AnchorPoint").convert_cast<boost::shared_ptr<VXPoint3D>>(),
              Get(clone, "AnchorPoint").convert_cast<boost::shared_ptr<VXPoint3D>>());
    // Moving the clone and renaming it leave the original at (10, 20, 30) with its old string.
    Call(clone, "Offset", {1.0, 1.0, 1.0});
    Set(clone, "Text", std::string("x"));
    EXPECT_EQ(PLTX::PltxPoint3D(10, 20, 30), anchorOf(part));
    EXPECT_EQ("Grüße, 東京", Get(part, "Text").convert_cast<std::string>());
}
