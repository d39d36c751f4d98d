/*
 * Tests how PltxElemCompound owns its children through Make, Clear, copy construction and
 * assignment. Make appends clones of the source's children after the target's own and leaves the
 * bounds alone. A child the factory cannot clone becomes a null entry. CountedPoint counts its
 * live instances, SetUp zeroes that count and TearDown requires it to be zero again, so a child
 * that is never deleted fails the test.
 */
#include <KoBase/PltxStyle.h>
#include <KoElement/PltxElemCompound.h>
#include <KoElement/PltxElemFactory.h>
#include <KoElement/PltxElemLine.h>
#include <KoElement/PltxElemPoint.h>
#include <gtest/gtest.h>
#include <memory>

using namespace PLTX;

namespace
{
/// A point that counts its live instances, so tests see which children were deleted.
class CountedPoint : public PltxElemPoint
{
public:
    // The point is placed at (x, -x), so xOf can tell instances apart by x.
    explicit CountedPoint(double x)
    {
        Make(PltxPoint2D(x, -x));
        ++s_live;
    }
    // Clones made through copy construction are counted too, so they must be deleted like the
    // originals.
    CountedPoint(const CountedPoint& other) : PltxElemPoint(other) { ++s_live; }
    ~CountedPoint() override { --s_live; }

    // The live count, shared by every CountedPoint in the process.
    static int s_live;
};
int CountedPoint::s_live = 0;

/// A class of someone else's that the factory cannot clone.
class Foreign : public PltxElement
{
public:
    // Foreign supplies only a type and a style dimension, and the test below expects the factory
    // to return null for it.
    int GetType() const override { return 4; }
    int GetStyleDimension() const override { return 0; }
};

class CompoundElement : public testing::Test
{
protected:
    void SetUp() override { CountedPoint::s_live = 0; }
    void TearDown() override { EXPECT_EQ(0, CountedPoint::s_live); }

    // A color of 0 leaves the style null, and any other value gives the point its own PltxStyle
    // with that symbol color.
    static PltxElemPoint* point(double x, uint32_t color = 0)
    {
        auto* p = new PltxElemPoint();
        p->Make(PltxPoint2D(x, -x));
        if (color)
        {
            p->style = new PltxStyle();
            p->style->symbolColor = color;
        }
        return p;
    }

    // Gives -1 for null or non-point elements, a value that no test point uses as x.
    static double xOf(const PltxElement* e)
    {
        auto* p = dynamic_cast<const PltxElemPoint*>(e);
        return p ? p->point.x : -1;
    }
};
} // namespace

TEST_F(CompoundElement, MakeAppendsIndependentClonesOfTheChildren)
{
    PltxElemCompound target;
    PltxElement* kept0 = point(1);
    PltxElement* kept1 = point(2);
    target.elements.Add(kept0);
    target.elements.Add(kept1);
    target.bounds = PltxRect2D(0, 0, 9, 9);

    auto source = std::make_unique<PltxElemCompound>();
    source->elements.Add(point(10, PLTXRGB(1, 2, 3)));
    auto* line = new PltxElemLine();
    line->Make(PltxArray<PltxPoint2D>({{0, 0}, {1, 1}}), PltxArray<int>({2}));
    source->elements.Add(line);
    auto* nested = new PltxElemCompound();
    nested->elements.Add(point(30));
    source->elements.Add(nested);

    // Make returns true and appends the three clones at indices 2 to 4, after the two kept
    // children, without recomputing the bounds.
    EXPECT_TRUE(target.Make(source.get()));
    ASSERT_EQ(5u, target.elements.GetSize());
    EXPECT_EQ(kept0, target.elements[0]);
    EXPECT_EQ(kept1, target.elements[1]);
    EXPECT_EQ(PltxRect2D(0, 0, 9, 9), target.bounds);
    for (uint32_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_NE(nullptr, target.elements[2 + i]);
        EXPECT_NE(source->elements[i], target.elements[2 + i]);
        EXPECT_EQ(source->elements[i]->GetType(), target.elements[2 + i]->GetType());
    }
    // The source's style pointer is taken before the source is destroyed, so the check can show
    // that the clone has its own style.
    PltxStyle* sourceStyle = source->elements[0]->style;
    // Destroying the source first proves that no clone still points into it.
    source.reset();

    EXPECT_EQ(10, xOf(target.elements[2]));
    ASSERT_NE(nullptr, target.elements[2]->style);
    EXPECT_NE(sourceStyle, target.elements[2]->style);
    EXPECT_EQ(PLTXRGB(1, 2, 3), target.elements[2]->style->symbolColor);
    EXPECT_EQ(2u, static_cast<PltxElemLine*>(target.elements[3])->points.GetSize());
    auto* nestedClone = static_cast<PltxElemCompound*>(target.elements[4]);
    ASSERT_EQ(1u, nestedClone->elements.GetSize());
    EXPECT_EQ(30, xOf(nestedClone->elements[0]));
}

TEST_F(CompoundElement, MakeFromAnEmptyCompoundChangesNothing)
{
    PltxElemCompound target;
    target.elements.Add(new CountedPoint(1));
    target.bounds = PltxRect2D(1, 2, 3, 4);
    PltxElemCompound empty;
    // An empty source still counts as success, but a null source gives false, and neither one
    // changes the target.
    EXPECT_TRUE(target.Make(&empty));
    EXPECT_EQ(1u, target.elements.GetSize());
    EXPECT_EQ(PltxRect2D(1, 2, 3, 4), target.bounds);
    EXPECT_FALSE(target.Make(nullptr));
    EXPECT_EQ(1u, target.elements.GetSize());
}

TEST_F(CompoundElement, ChildrenThatCannotBeClonedBecomeNull)
{
    PltxElemCompound source;
    source.elements.Add(nullptr);
    source.elements.Add(point(5));
    source.elements.Add(new Foreign());
    PltxElemCompound target;
    // A null child and an uncloneable child both become null entries, and the clonable child
    // between them keeps its place.
    EXPECT_TRUE(target.Make(&source));
    ASSERT_EQ(3u, target.elements.GetSize());
    EXPECT_EQ(nullptr, target.elements[0]);
    EXPECT_EQ(5, xOf(target.elements[1]));
    EXPECT_EQ(nullptr, target.elements[2]);
}

TEST_F(CompoundElement, MakeFromItselfDoublesTheChildren)
{
    PltxElemCompound compound;
    // A grow step of 1 moves the storage on every append.
    compound.elements.SetGrowSize(1);
    compound.elements.Add(point(1));
    compound.elements.Add(nullptr);
    compound.elements.Add(point(3));
    compound.elements.FreeExtra();

    // The three children become six, and indices 3 to 5 are fresh clones of 0 to 2, including the
    // null entry.
    EXPECT_TRUE(compound.Make(&compound));
    ASSERT_EQ(6u, compound.elements.GetSize());
    EXPECT_NE(compound.elements[0], compound.elements[3]);
    EXPECT_EQ(1, xOf(compound.elements[3]));
    EXPECT_EQ(nullptr, compound.elements[4]);
    EXPECT_EQ(3, xOf(compound.elements[5]));

    compound.style = new PltxStyle();
    // CopyElement on itself doubles the children again, from 6 to 12, so index 11 is a clone of
    // the x=3 point.
    EXPECT_TRUE(PltxElemFactory::CopyElement(&compound, &compound));
    EXPECT_EQ(12u, compound.elements.GetSize());
    EXPECT_EQ(3, xOf(compound.elements[11]));
}

TEST_F(CompoundElement, ClearDeletesTheChildrenAndEmptiesTheBounds)
{
    PltxElemCompound compound;
    compound.elements.Add(new CountedPoint(1));
    compound.elements.Add(nullptr);
    compound.elements.Add(new CountedPoint(2));
    compound.bounds = PltxRect2D(1, 2, 3, 4);
    // Clear deletes each non-null child, releases the storage (capacity 0) and resets the bounds
    // to an empty PltxRect2D.
    compound.Clear();
    EXPECT_EQ(0, CountedPoint::s_live);
    EXPECT_EQ(0u, compound.elements.GetSize());
    EXPECT_EQ(0u, compound.elements.GetCapacity());
    EXPECT_EQ(PltxRect2D(), compound.bounds);

    {
        // The destructor also deletes the children and skips the null entry.
        PltxElemCompound owner;
        owner.elements.Add(new CountedPoint(1));
        owner.elements.Add(nullptr);
    }
    EXPECT_EQ(0, CountedPoint::s_live);
}

TEST_F(CompoundElement, CopiesOwnClonesOfTheChildren)
{
    auto source = std::make_unique<PltxElemCompound>();
    source->elements.Add(point(1, PLTXRGB(4, 5, 6)));
    source->elements.Add(nullptr);
    source->tag = 7;
    source->bounds = PltxRect2D(1, 1, 2, 2);
    source->style = new PltxStyle();

    PltxElemCompound copy(*source);
    PltxElemCompound assigned;
    assigned.elements.Add(new CountedPoint(9));
    // Assignment deletes the CountedPoint that assigned already held, so the live count drops to
    // 0.
    assigned = *source;
    EXPECT_EQ(0, CountedPoint::s_live);
    source.reset();

    for (const PltxElemCompound* c : {&copy, &assigned})
    {
        EXPECT_EQ(7, c->tag);
        EXPECT_EQ(PltxRect2D(1, 1, 2, 2), c->bounds);
        ASSERT_NE(nullptr, c->style);
        ASSERT_EQ(2u, c->elements.GetSize());
        EXPECT_EQ(1, xOf(c->elements[0]));
        EXPECT_EQ(PLTXRGB(4, 5, 6), c->elements[0]->style->symbolColor);
        EXPECT_EQ(nullptr, c->elements[1]);
    }
    // The copy and the assigned object each own a separate clone of the source's child.
    EXPECT_NE(copy.elements[0], assigned.elements[0]);

    PltxElemCompound& alias = copy;
    PltxElement* child = copy.elements[0];
    // Assigning through an alias to itself keeps the same child pointers instead of deleting and
    // recloning them.
    copy = alias;
    EXPECT_EQ(2u, copy.elements.GetSize());
    EXPECT_EQ(child, copy.elements[0]);
}

TEST_F(CompoundElement, AssignmentFromItsOwnChild)
{
    PltxElemCompound outer;
    auto* inner = new PltxElemCompound();
    inner->elements.Add(point(8));
    inner->tag = 4;
    outer.elements.Add(new CountedPoint(1));
    outer.elements.Add(inner);

    // inner is owned by outer, so the assignment must take inner's tag and children before
    // deleting outer's old children. Afterwards outer holds a single clone at x=8, and the
    // CountedPoint is gone.
    outer = *inner;
    EXPECT_EQ(0, CountedPoint::s_live);
    EXPECT_EQ(4, outer.tag);
    ASSERT_EQ(1u, outer.elements.GetSize());
    EXPECT_EQ(8, xOf(outer.elements[0]));
}
