/*
 * Checks that the element factory builds, clones and copies geometry elements by integer type
 * code. The table kKinds maps each code the factory accepts to the exact class it must build and
 * the style dimension that class reports, and the tests check codes against it, so a code missing
 * from the table must give null. Elements are built through create, which takes ownership of the
 * factory's raw pointer. Styles are made with new and handed to an element's style pointer, and
 * the test never deletes them itself. Cloning must give a new style with equal contents, while
 * CopyElement must refuse mismatched or null elements and leave a refused target untouched.
 */
#include <KoBase/PltxStyle.h>
#include <KoElement/PltxElemArc.h>
#include <KoElement/PltxElemBSpline.h>
#include <KoElement/PltxElemCardinal.h>
#include <KoElement/PltxElemChord.h>
#include <KoElement/PltxElemCircle.h>
#include <KoElement/PltxElemCompound.h>
#include <KoElement/PltxElemCurve.h>
#include <KoElement/PltxElemEllipse.h>
#include <KoElement/PltxElemEllipticArc.h>
#include <KoElement/PltxElemFactory.h>
#include <KoElement/PltxElemLine.h>
#include <KoElement/PltxElemLine3D.h>
#include <KoElement/PltxElemLineM.h>
#include <KoElement/PltxElemMultiPoint.h>
#include <KoElement/PltxElemMultiPoint3D.h>
#include <KoElement/PltxElemPie.h>
#include <KoElement/PltxElemPoint.h>
#include <KoElement/PltxElemPoint3D.h>
#include <KoElement/PltxElemRect.h>
#include <KoElement/PltxElemRectRound.h>
#include <KoElement/PltxElemRegion.h>
#include <KoElement/PltxElemRegion3D.h>
#include <KoElement/PltxElemText.h>
#include <KoElement/PltxElemUser.h>
#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <typeinfo>

using namespace PLTX;

namespace
{
// One accepted type code, the class the factory must build for it and the value GetStyleDimension
// must return; the table uses 0, 1 and 2, and gives -1 to the text, compound and user elements.
struct KindCase
{
    int type;
    const std::type_info& cls;
    int dimension;
};

// Listed in ascending code order; the gaps (4, 6, 8 to 11 and so on) are codes the factory must
// reject, as the first test checks for every code from -2 to 1100.
const KindCase kKinds[] = {
    {1, typeid(PltxElemPoint), 0},          {2, typeid(PltxElemMultiPoint), 0},
    {3, typeid(PltxElemLine), 1},           {5, typeid(PltxElemRegion), 2},
    {7, typeid(PltxElemText), -1},          {12, typeid(PltxElemRect), 2},
    {13, typeid(PltxElemRectRound), 2},     {15, typeid(PltxElemCircle), 2},
    {20, typeid(PltxElemEllipse), 2},       {21, typeid(PltxElemPie), 2},
    {23, typeid(PltxElemChord), 2},         {24, typeid(PltxElemArc), 1},
    {25, typeid(PltxElemEllipticArc), 1},   {27, typeid(PltxElemCardinal), 1},
    {28, typeid(PltxElemCurve), 1},         {29, typeid(PltxElemBSpline), 1},
    {35, typeid(PltxElemLineM), 1},         {101, typeid(PltxElemPoint3D), 0},
    {102, typeid(PltxElemMultiPoint3D), 0}, {103, typeid(PltxElemLine3D), 1},
    {105, typeid(PltxElemRegion3D), 2},     {1000, typeid(PltxElemCompound), -1},
    {1001, typeid(PltxElemUser), -1},
};

// Linear search of kKinds that returns null for any code not listed, which the scan treats as a
// code the factory must refuse; the pointer points into the static table, so it stays valid.
const KindCase* findKind(int type)
{
    for (const KindCase& k : kKinds)
    {
        if (k.type == type)
            return &k;
    }
    return nullptr;
}

// Wraps the factory's raw result so each element is freed when it leaves scope; a null result
// becomes an empty pointer, which compares equal to nullptr in the checks.
std::unique_ptr<PltxElement> create(int type)
{
    return std::unique_ptr<PltxElement>(PltxElemFactory::CreateElement(type));
}

// Gives a fresh heap style whose lineColor tells it apart from other styles; the caller assigns it
// to an element's style field and does not delete it.
PltxStyle* styleWithColor(uint32_t color)
{
    auto* style = new PltxStyle();
    style->lineColor = color;
    return style;
}

/// A class of someone else's that answers the point's type code.
class Impostor : public PltxElement
{
public:
    // Reports the point's code 1 and dimension 0, so only a check of the real class, not of
    // GetType, can tell it apart from PltxElemPoint.
    int GetType() const override { return 1; }
    int GetStyleDimension() const override { return 0; }
};
} // namespace

TEST(PltxElemFactory, CreatesTheClassOfEveryKnownCodeAndNothingElse)
{
    // Covers every listed code, its neighbours, the negative codes -2 and -1, and the range up to
    // 1100, past the last code 1001.
    for (int type = -2; type <= 1100; ++type)
    {
        SCOPED_TRACE(type);
        std::unique_ptr<PltxElement> element = create(type);
        const KindCase* kind = findKind(type);
        if (!kind)
        {
            EXPECT_EQ(nullptr, element);
            continue;
        }
        // ASSERT ends the whole test on a null element, because the checks below dereference it.
        ASSERT_NE(nullptr, element);
        // typeid on the dereferenced element gives its dynamic class, so a wrong class returned
        // for the code fails here even if its GetType answers correctly.
        EXPECT_EQ(kind->cls, typeid(*element));
        EXPECT_EQ(type, element->GetType());
        EXPECT_EQ(kind->dimension, element->GetStyleDimension());
        // A new element starts with tag 0, no style and a default-constructed rectangle as its
        // bounds.
        EXPECT_EQ(0, element->tag);
        EXPECT_EQ(nullptr, element->style);
        EXPECT_EQ(PltxRect2D(), element->GetBounds());
    }
    // Codes far outside the scan: 65537 and 66536 share their low 16 bits with the valid codes 1
    // and 1000, so a factory that read only those bits would build elements where null is
    // expected.
    for (int type : {INT_MIN, INT_MAX, 65536 + 1, 65536 + 1000, -1000})
    {
        SCOPED_TRACE(type);
        EXPECT_EQ(nullptr, create(type));
    }
}

TEST(PltxElemFactory, ClonesEveryKindWithItsStyle)
{
    for (const KindCase& kind : kKinds)
    {
        SCOPED_TRACE(kind.type);
        std::unique_ptr<PltxElement> source = create(kind.type);
        // The source holds this style; the clone must carry a separate style object, at a
        // different address but with equal contents.
        source->style = styleWithColor(PLTXRGB(1, 2, 3));
        std::unique_ptr<PltxElement> clone(PltxElemFactory::CloneElement(source.get()));
        ASSERT_NE(nullptr, clone);
        EXPECT_EQ(kind.cls, typeid(*clone));
        ASSERT_NE(nullptr, clone->style);
        EXPECT_NE(source->style, clone->style);
        EXPECT_EQ(*source->style, *clone->style);
    }
}

TEST(PltxElemFactory, CloneOfAPointCarriesDataAndStyleButNotTagOrBounds)
{
    PltxElemPoint source;
    source.Make(PltxPoint2D(3.5, -7.25));
    source.tag = 42;
    // Tag and bounds get non-default values so the checks below can show that the clone drops them
    // (tag 0, empty bounds) while it copies the point and the style.
    source.bounds = PltxRect2D(1, 2, 3, 4);
    source.style = styleWithColor(PLTXRGB(9, 8, 7));

    std::unique_ptr<PltxElement> clone(PltxElemFactory::CloneElement(&source));
    auto* point = dynamic_cast<PltxElemPoint*>(clone.get());
    ASSERT_NE(nullptr, point);
    EXPECT_EQ(PltxPoint2D(3.5, -7.25), point->point);
    EXPECT_EQ(0, point->tag);
    EXPECT_EQ(PltxRect2D(), point->GetBounds());
    ASSERT_NE(nullptr, point->style);
    EXPECT_NE(source.style, point->style);
    EXPECT_EQ(*source.style, *point->style);
}

TEST(PltxElemFactory, RefusesElementsOfDifferentTypes)
{
    for (const KindCase& from : kKinds)
    {
        for (const KindCase& to : kKinds)
        {
            // Equal codes are skipped, so every one of the 506 ordered pairs of different codes
            // (23 kinds times 22 others) must be refused.
            if (from.type == to.type)
                continue;
            SCOPED_TRACE(testing::Message() << from.type << " into " << to.type);
            std::unique_ptr<PltxElement> source = create(from.type);
            std::unique_ptr<PltxElement> target = create(to.type);
            source->style = new PltxStyle();
            EXPECT_FALSE(PltxElemFactory::CopyElement(source.get(), target.get()));
            // The refusal must not give the source's style to the target, which started with none.
            EXPECT_EQ(nullptr, target->style);
        }
    }

    // The refused target keeps its data and its style.
    PltxElemCircle circle;
    // Circle and rectangle both get data and a style of their own colour, so any change to the
    // rectangle's point, values or style pointer after the refused copy would show up below.
    circle.Make(PltxPoint2D(1, 1), 5);
    circle.style = styleWithColor(PLTXRGB(255, 0, 0));
    PltxElemRect rect;
    rect.Make(PltxPoint2D(2, 3), 4, 5, 6);
    rect.style = styleWithColor(PLTXRGB(0, 0, 255));
    PltxStyle* rectStyle = rect.style;
    EXPECT_FALSE(PltxElemFactory::CopyElement(&circle, &rect));
    EXPECT_EQ(PltxPoint2D(2, 3), rect.point);
    EXPECT_EQ(4, rect.value1);
    EXPECT_EQ(6, rect.value3);
    EXPECT_EQ(rectStyle, rect.style);
    EXPECT_EQ(PLTXRGB(0, 0, 255), rect.style->lineColor);
}

TEST(PltxElemFactory, NullElementsGiveFailureValues)
{
    PltxElemPoint point;
    point.Make(PltxPoint2D(1, 2));
    EXPECT_FALSE(PltxElemFactory::CopyElement(nullptr, &point));
    EXPECT_FALSE(PltxElemFactory::CopyElement(&point, nullptr));
    EXPECT_FALSE(PltxElemFactory::CopyElement(nullptr, nullptr));
    // CloneElement answers null for a null source, and the point must come through the refused
    // copies above unchanged.
    EXPECT_EQ(nullptr, PltxElemFactory::CloneElement(nullptr));
    EXPECT_EQ(PltxPoint2D(1, 2), point.point);
}

TEST(PltxElemFactory, RefusesAForeignClassThatAnswersAKnownCode)
{
    Impostor impostor;
    impostor.style = new PltxStyle();
    PltxElemPoint point;
    point.Make(PltxPoint2D(1, 2));
    // Both directions are refused even though both elements answer GetType with 1, so the refusal
    // rests on the classes and not on the codes.
    EXPECT_FALSE(PltxElemFactory::CopyElement(&impostor, &point));
    EXPECT_FALSE(PltxElemFactory::CopyElement(&point, &impostor));
    EXPECT_EQ(nullptr, point.style);
    EXPECT_EQ(PltxPoint2D(1, 2), point.point);
    // Cloning a class the factory does not build gives null.
    EXPECT_EQ(nullptr, PltxElemFactory::CloneElement(&impostor));
}

TEST(PltxElemFactory, CopyElementCopiesDataAndStyleOnly)
{
    struct StyleCase
    {
        const char* name;
        bool sourceHasStyle;
        bool targetHasStyle;
    };
    // The four ways source and target can hold a style; the copy must take the source's style when
    // it has one, and otherwise leave the target's own style in place instead of clearing it.
    const StyleCase cases[] = {
        {"neither", false, false},
        {"source only", true, false},
        {"target only", false, true},
        {"both", true, true},
    };
    const uint32_t sourceColor = PLTXRGB(10, 20, 30);
    const uint32_t targetColor = PLTXRGB(40, 50, 60);
    for (const StyleCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto source = std::make_unique<PltxElemLine>();
        // Three points in one part (count 3), with a tag and bounds that differ from the target's
        // so the copy can be seen to skip them.
        source->Make(PltxArray<PltxPoint2D>({{0, 0}, {1, 1}, {2, 0}}), PltxArray<int>({3}));
        source->tag = 5;
        source->bounds = PltxRect2D(0, 1, 2, 0);
        if (c.sourceHasStyle)
            source->style = styleWithColor(sourceColor);
        PltxElemLine target;
        target.tag = 9;
        target.bounds = PltxRect2D(7, 7, 8, 8);
        if (c.targetHasStyle)
            target.style = styleWithColor(targetColor);

        EXPECT_TRUE(PltxElemFactory::CopyElement(source.get(), &target));
        // CopyElement keeps the target's own tag 9 and bounds, unlike the data and the style.
        EXPECT_EQ(9, target.tag);
        EXPECT_EQ(PltxRect2D(7, 7, 8, 8), target.bounds);
        EXPECT_EQ(source->points.Vector(), target.points.Vector());
        EXPECT_EQ(source->counts.Vector(), target.counts.Vector());
        if (c.sourceHasStyle)
        {
            ASSERT_NE(nullptr, target.style);
            // A separate style object with the source's colour, not the source's own pointer.
            EXPECT_NE(source->style, target.style);
            EXPECT_EQ(sourceColor, target.style->lineColor);
        }
        else if (c.targetHasStyle)
        {
            ASSERT_NE(nullptr, target.style);
            EXPECT_EQ(targetColor, target.style->lineColor);
        }
        else
        {
            EXPECT_EQ(nullptr, target.style);
        }

        // The copy is independent: changing, then deleting the source leaves it as it was.
        if (source->style)
            source->style->lineColor = PLTXRGB(0, 0, 0);
        // Changing the source's first point and colour, then destroying the source, must leave the
        // target's point (0, 0) and its copied colour as they were, which shows the data and style
        // were duplicated and not shared.
        source->points[0] = PltxPoint2D(99, 99);
        source.reset();
        EXPECT_EQ(PltxPoint2D(0, 0), target.points[0]);
        if (c.sourceHasStyle)
        {
            EXPECT_EQ(sourceColor, target.style->lineColor);
        }
    }
}

TEST(PltxElemFactory, CopyElementIntoItselfChangesNothing)
{
    PltxElemRegion region;
    region.Make(PltxArray<PltxPoint2D>({{0, 0}, {1, 0}, {1, 1}}), PltxArray<int>({3}));
    region.style = styleWithColor(PLTXRGB(1, 1, 1));
    PltxStyle* style = region.style;
    // Copying an element into itself returns true and keeps the same style pointer and all three
    // points, so the copy must not release the target's data before reading the source.
    EXPECT_TRUE(PltxElemFactory::CopyElement(&region, &region));
    EXPECT_EQ(3u, region.points.GetSize());
    EXPECT_EQ(std::vector<int>({3}), region.counts.Vector());
    EXPECT_EQ(style, region.style);
    EXPECT_EQ(PLTXRGB(1, 1, 1), region.style->lineColor);
}
