/*
 * Typed tests run one set of part rules against both lines and regions through their script
 * interface: adding, reading, replacing, inserting, removing and finding parts. Each test starts
 * from the shape that SetUp builds with the parts a, b and c at indexes 0, 1 and 2. The tests read
 * it back through the Part and PartCount helpers, which go through GetPart and PartCount. The
 * Spelling traits supply the one method name that differs between the two shapes, so a single test
 * body covers both. TearDown drops the shape before the base fixture's own tear-down runs.
 */
#include "Geometry3DTesting.h"

#include <Geometry3D/VXGeoLine3D.h>
#include <Geometry3D/VXGeoRegion3D.h>

using namespace gavrona::testsupport;

namespace
{
using PLTX::PltxPoint3D;

// The part rules that lines and regions share; only the spelling of the replacing name differs.
template <class Shape> struct Spelling;
// Lines use the lower-case first letter for the replacing method; the other spelling must not be
// registered on them.
template <> struct Spelling<VXGeoLine3D>
{
    static constexpr const char* kSetPart = "setPart";
    static constexpr const char* kOther = "SetPart";
};
// Regions use the capitalised spelling, which matches the name list in the region's own
// registration test.
template <> struct Spelling<VXGeoRegion3D>
{
    static constexpr const char* kSetPart = "SetPart";
    static constexpr const char* kOther = "setPart";
};

template <class Shape> class VXGeoParts3DTest : public NoEngineLeakTest
{
protected:
    // A shape with the parts a, b and c.
    void SetUp() override
    {
        // Adds a, b and c in that order, so their indexes are 0, 1 and 2. The returned indexes are
        // not checked here; AddPartGivesTheNewIndexOrMinusOne covers them.
        for (const auto& part : {m_a, m_b, m_c})
            Call(m_shape, "AddPart", {part});
    }

    void TearDown() override
    {
        // The shape is released first, so the base class's TearDown runs with no shape left alive.
        m_shape.reset();
        NoEngineLeakTest::TearDown();
    }

    // Turns GetPart's copy into plain points for comparison; the copy object itself is not kept.
    std::vector<PltxPoint3D> Part(int index) { return PointsOf(Call(m_shape, "GetPart", {index})); }
    // The `template` keyword is needed because the result of Get depends on the shape type.
    int PartCount() { return Get(m_shape, "PartCount").template convert_cast<int>(); }

    // The three parts differ in point count and coordinates, so a part read from the wrong index
    // never compares equal. The copy test relies on m_b having four points.
    const boost::shared_ptr<VXPoint3Ds> m_a = Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    const boost::shared_ptr<VXPoint3Ds> m_b = Points({{5, 5, 5}, {6, 5, 5}, {6, 6, 5}, {5, 6, 5}});
    const boost::shared_ptr<VXPoint3Ds> m_c = Points({{9, 9, 0}, {8, 9, 0}, {8, 8, 0}});
    boost::shared_ptr<Shape> m_shape = boost::make_shared<Shape>();
};

using Shapes = testing::Types<VXGeoLine3D, VXGeoRegion3D>;
TYPED_TEST_SUITE(VXGeoParts3DTest, Shapes);
} // namespace

TYPED_TEST(VXGeoParts3DTest, AddPartGivesTheNewIndexOrMinusOne)
{
    // A fresh shape rather than the SetUp one, so the returned indexes start at 0. Adding the same
    // list m_b three times gives three separate parts.
    auto shape = boost::make_shared<TypeParam>();
    for (int expected : {0, 1, 2})
        EXPECT_EQ(expected, Call(shape, "AddPart", {this->m_b}).template convert_cast<int>());
    // Empty and null lists are refused with -1 and add nothing, so the count stays at 3.
    EXPECT_EQ(-1, Call(shape, "AddPart", {Points({})}).template convert_cast<int>());
    EXPECT_EQ(-1, Call(shape, "AddPart", {nullptr}).template convert_cast<int>());
    EXPECT_EQ(3, Get(shape, "PartCount").template convert_cast<int>());
}

// Parts go out as new copies; indexes outside the parts give an empty list.
TYPED_TEST(VXGeoParts3DTest, GetPartGivesANewCopyEachCall)
{
    const FB::variant first = Call(this->m_shape, "GetPart", {1});
    const FB::variant second = Call(this->m_shape, "GetPart", {1});
    // Two calls for the same index give two distinct list objects.
    EXPECT_NE(first.convert_cast<boost::shared_ptr<VXPoint3Ds>>(),
              second.convert_cast<boost::shared_ptr<VXPoint3Ds>>());
    EXPECT_EQ(PointsOf(this->m_b), PointsOf(first));

    // Emptying the returned copy must leave the stored part as it was.
    Call(first.convert_cast<boost::shared_ptr<VXPoint3Ds>>(), "RemoveAll");
    EXPECT_EQ(PointsOf(this->m_b), this->Part(1)) << "the copy is the page's";
    // Emptying the original list after it was added must not touch the stored part either, which
    // keeps b's four points.
    Call(this->m_b, "RemoveAll");
    EXPECT_EQ(4u, this->Part(1).size()) << "the list given to AddPart was copied too";

    // -1 lies below the range, 3 is one past the three parts and 1000 is far past them; each gives
    // a list that is not null but empty.
    for (int index : {-1, 3, 1000})
    {
        SCOPED_TRACE(index);
        const FB::variant part = Call(this->m_shape, "GetPart", {index});
        // ASSERT stops the case before PointsOf could be given a null list.
        ASSERT_TRUE(part.convert_cast<boost::shared_ptr<VXPoint3Ds>>());
        EXPECT_TRUE(PointsOf(part).empty());
    }
}

TYPED_TEST(VXGeoParts3DTest, SetPartReplacesInPlaceAndFailsWithoutAnOldPart)
{
    // The replacing name depends on the shape type, and the other spelling must be absent.
    const char* setPart = Spelling<TypeParam>::kSetPart;
    EXPECT_FALSE(this->m_shape->HasMethod(Spelling<TypeParam>::kOther));

    // The copy gets an extra point, but the stored part stays unchanged until the copy is given
    // back through SetPart.
    auto changed =
        Call(this->m_shape, "GetPart", {1}).template convert_cast<boost::shared_ptr<VXPoint3Ds>>();
    Call(changed, "Add", {Point3D(7, 7, 7)});
    EXPECT_NE(PointsOf(changed), this->Part(1)) << "not until it is given back";
    EXPECT_TRUE(Call(this->m_shape, setPart, {1, changed}).template convert_cast<bool>());
    EXPECT_EQ(PointsOf(changed), this->Part(1));
    // Part 2 and the count stay the same, so SetPart replaced part 1 instead of inserting a new
    // part.
    EXPECT_EQ(PointsOf(this->m_c), this->Part(2));
    EXPECT_EQ(3, this->PartCount());

    // Nothing changes where the new part would find no old one to replace, or is refused.
    const struct
    {
        int index;
        boost::shared_ptr<VXPoint3Ds> points;
    } refused[] = {{3, this->m_a}, {-1, this->m_a}, {7, this->m_a}, {0, Points({})}, {0, nullptr}};
    for (const auto& r : refused)
    {
        SCOPED_TRACE(r.index);
        EXPECT_FALSE(
            Call(this->m_shape, setPart, {r.index, r.points}).template convert_cast<bool>());
        EXPECT_EQ(3, this->PartCount());
        // Part 0 still holds a after each refusal, including the two refused at index 0.
        EXPECT_EQ(PointsOf(this->m_a), this->Part(0));
        EXPECT_EQ(PointsOf(this->m_c), this->Part(2));
    }
}

TYPED_TEST(VXGeoParts3DTest, InsertAndRemoveFollowThePartIndexes)
{
    // Inserting c at 0 shifts a, b and c to indexes 1 to 3, making four parts. Index 4 is then the
    // end, so b is appended there, which makes five parts.
    EXPECT_TRUE(Call(this->m_shape, "InsertPart", {0, this->m_c}).template convert_cast<bool>());
    EXPECT_TRUE(Call(this->m_shape, "InsertPart", {4, this->m_b}).template convert_cast<bool>());
    // With five parts the end is 5, so 6 lies past it and -1 lies below it; null is refused as
    // well. None of these change the count.
    EXPECT_FALSE(Call(this->m_shape, "InsertPart", {6, this->m_b}).template convert_cast<bool>());
    EXPECT_FALSE(Call(this->m_shape, "InsertPart", {-1, this->m_b}).template convert_cast<bool>());
    EXPECT_FALSE(Call(this->m_shape, "InsertPart", {0, nullptr}).template convert_cast<bool>());
    EXPECT_EQ(5, this->PartCount());
    EXPECT_EQ(PointsOf(this->m_c), this->Part(0));
    EXPECT_EQ(PointsOf(this->m_b), this->Part(4));

    // Removing index 0 takes the inserted c off and leaves four parts. Index 4 is then past the
    // end, and a is back at index 0.
    EXPECT_TRUE(Call(this->m_shape, "RemovePart", {0}).template convert_cast<bool>());
    EXPECT_FALSE(Call(this->m_shape, "RemovePart", {4}).template convert_cast<bool>());
    EXPECT_FALSE(Call(this->m_shape, "RemovePart", {-1}).template convert_cast<bool>());
    EXPECT_EQ(PointsOf(this->m_a), this->Part(0));
}

// A part is found by all its points in order; a part that matches only in its count and end
// points does not stop the search.
TYPED_TEST(VXGeoParts3DTest, IndexOfFindsThePartWithTheSamePoints)
{
    // Has the same count and the same first and last points as b and differs only in its second
    // point. Inserting it at 0 moves a, b and c to indexes 1, 2 and 3.
    const auto lookalike = Points({{5, 5, 5}, {6, 9, 5}, {6, 6, 5}, {5, 6, 5}});
    Call(this->m_shape, "InsertPart", {0, lookalike});
    const struct
    {
        const char* what;
        boost::shared_ptr<VXPoint3Ds> points;
        int index;
    } cases[] = {
        {"GetPart's copy",
         Call(this->m_shape, "GetPart", {2}).template convert_cast<boost::shared_ptr<VXPoint3Ds>>(),
         2},
        {"the look-alike itself", lookalike, 0},
        {"another first point", Points({{4, 5, 5}, {6, 5, 5}, {6, 6, 5}, {5, 6, 5}}), -1},
        {"fewer points", Points({{5, 5, 5}, {5, 6, 5}}), -1},
        {"reversed", Points({{1, 1, 0}, {1, 0, 0}, {0, 0, 0}}), -1},
        {"empty", Points({}), -1},
        {"null", nullptr, -1},
    };
    // The rows that must not be found differ from b only in the first point, have fewer points,
    // hold a's points in reverse order, or are empty or null.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.index, Call(this->m_shape, "IndexOf", {c.points}).template convert_cast<int>());
    }
}
