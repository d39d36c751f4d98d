/*
 * Runs one typed test suite over nine point, line and region element classes, checking that Make
 * stores what it is given, that Make from another element copies only the geometry data, and that
 * copies own their style. Each class has a Traits specialisation that pairs sample(s), which
 * builds the tuple of Make arguments for seed s, with members(e), which ties the members those
 * arguments land in, in the same order. The fixture unpacks a tuple into Make through std::apply
 * and turns both tuples into text through describe, so each check compares two descriptions.
 * filled(s) also sets a tag, bounds and a heap style, so the copying tests can tell the data from
 * the rest.
 */
#include "ElementTestSupport.h"

#include <KoBase/PltxStyle.h>
#include <KoElement/PltxElemLine.h>
#include <KoElement/PltxElemLine3D.h>
#include <KoElement/PltxElemLineM.h>
#include <KoElement/PltxElemMultiPoint.h>
#include <KoElement/PltxElemMultiPoint3D.h>
#include <KoElement/PltxElemPoint.h>
#include <KoElement/PltxElemPoint3D.h>
#include <KoElement/PltxElemRegion.h>
#include <KoElement/PltxElemRegion3D.h>
#include <gtest/gtest.h>
#include <memory>

using namespace PLTX;
using ElementTestSupport::arrayOf;
using ElementTestSupport::describe;

namespace
{
// Sample data for each class: `sample(s)` gives the arguments of `Make` from data (distinct for
// each seed s), `members(e)` the members they land in, in the same order.

PltxArray<PltxPoint2D> points2D(double s)
{
    // Seed 1 gives (1, -1), (2, 0.5), (3, -0.25); seed 2 shifts every x by one, so samples of
    // different seeds never describe alike.
    return arrayOf<PltxPoint2D>({{s, -s}, {s + 1, 0.5}, {s + 2, -0.25}}, 4);
}

PltxArray<PltxPoint3D> points3D(double s)
{
    // The x and y values follow points2D, while the z values are the same for every seed.
    return arrayOf<PltxPoint3D>({{s, -s, 1e-3}, {s + 1, 0.5, -20}, {s + 2, -0.25, 8848}}, 4);
}

// Counts are kept beside the points unchecked: three points with the single count 5.
PltxArray<int> counts(double s)
{
    // Seed 1 gives the single count 6 and seed 2 the count 7, so the counts of different seeds
    // also differ.
    return arrayOf<int>({static_cast<int>(s) + 5}, 2);
}

// The primary template is only declared, so an element class without a specialisation fails to
// compile when the fixture asks for its traits.
template <class T> struct Traits;

template <> struct Traits<PltxElemPoint>
{
    static auto sample(double s) { return std::make_tuple(PltxPoint2D(s, s + 0.25)); }
    // std::tie yields references, so members shows the element's current state and can be passed
    // straight back into Make.
    static auto members(const PltxElemPoint& e) { return std::tie(e.point); }
};

template <> struct Traits<PltxElemPoint3D>
{
    static auto sample(double s) { return std::make_tuple(PltxPoint3D(s, s + 0.25, -s)); }
    static auto members(const PltxElemPoint3D& e) { return std::tie(e.point); }
};

template <> struct Traits<PltxElemMultiPoint>
{
    static auto sample(double s) { return std::make_tuple(points2D(s)); }
    static auto members(const PltxElemMultiPoint& e) { return std::tie(e.points); }
};

template <> struct Traits<PltxElemMultiPoint3D>
{
    static auto sample(double s) { return std::make_tuple(points3D(s)); }
    static auto members(const PltxElemMultiPoint3D& e) { return std::tie(e.points); }
};

// Serves the line and region classes that take points and counts; members is a template so that
// one struct fits both classes of a dimension.
struct Parts2DTraits
{
    static auto sample(double s) { return std::make_tuple(points2D(s), counts(s)); }
    template <class E> static auto members(const E& e) { return std::tie(e.points, e.counts); }
};

struct Parts3DTraits
{
    static auto sample(double s) { return std::make_tuple(points3D(s), counts(s)); }
    template <class E> static auto members(const E& e) { return std::tie(e.points, e.counts); }
};

template <> struct Traits<PltxElemLine> : Parts2DTraits
{
};
template <> struct Traits<PltxElemRegion> : Parts2DTraits
{
};
template <> struct Traits<PltxElemLine3D> : Parts3DTraits
{
};
template <> struct Traits<PltxElemRegion3D> : Parts3DTraits
{
};

// Make takes the measure values between the points and the counts, and the sample tuple and the
// tie keep that order.
template <> struct Traits<PltxElemLineM>
{
    static auto sample(double s)
    {
        return std::make_tuple(points2D(s), arrayOf<double>({s, 1.5, -2.5}, 3), counts(s));
    }
    static auto members(const PltxElemLineM& e) { return std::tie(e.points, e.mValues, e.counts); }
};

// The suite is instantiated once for each class in PointLineRegionClasses, with TypeParam as the
// element class and Data as the value tuple of its sample.
template <class T> class PointLineRegionElement : public testing::Test
{
protected:
    using Data = decltype(Traits<T>::sample(0));

    /// Make from data with the values of a tuple (which may refer to the element's members).
    template <class Tuple> static bool make(T& e, const Tuple& data)
    {
        // Each tuple element is passed by const reference, so a tuple from members(e) hands e's
        // own arrays to e.Make; MakeFromItsOwnDataChangesNothing depends on that aliasing.
        return std::apply([&e](const auto&... args) { return e.Make(args...); }, data);
    }
    // held and given both go through describe, so a check compares the text of an element's
    // members with the text of a fresh sample of the same seed.
    static std::string held(const T& e) { return describe(Traits<T>::members(e)); }
    static std::string given(double s) { return describe(Traits<T>::sample(s)); }

    /// An element filled from sample s, with a tag, bounds and a style of its own.
    static std::unique_ptr<T> filled(double s)
    {
        auto e = std::make_unique<T>();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_TRUE(make(*e, Traits<T>::sample(s)));
        e->tag = static_cast<int32_t>(s);
        e->bounds = PltxRect2D(s, s, s + 1, s + 1);
        e->style = new PltxStyle();
        // lineColor carries the seed, so a test can tell whose style an element ends up with.
        e->style->lineColor = static_cast<uint32_t>(s);
        return e;
    }
};

using PointLineRegionClasses = testing::Types<PltxElemPoint,
                                              PltxElemMultiPoint,
                                              PltxElemLine,
                                              PltxElemRegion,
                                              PltxElemLineM,
                                              PltxElemPoint3D,
                                              PltxElemMultiPoint3D,
                                              PltxElemLine3D,
                                              PltxElemRegion3D>;
TYPED_TEST_SUITE(PointLineRegionElement, PointLineRegionClasses);
} // namespace

TYPED_TEST(PointLineRegionElement, StartsWithDefaultData)
{
    TypeParam e;
    // A default-constructed Data tuple describes the empty arrays and default points that a new
    // element must hold.
    EXPECT_EQ(describe(typename TestFixture::Data()), this->held(e));
    EXPECT_EQ(0, e.tag);
    EXPECT_EQ(nullptr, e.style);
}

TYPED_TEST(PointLineRegionElement, MakeStoresWhatItIsGiven)
{
    TypeParam e;
    EXPECT_TRUE(this->make(e, Traits<TypeParam>::sample(1)));
    EXPECT_EQ(this->given(1), this->held(e));
    // A second Make replaces the data; it does not add to it.
    EXPECT_TRUE(this->make(e, Traits<TypeParam>::sample(2)));
    EXPECT_EQ(this->given(2), this->held(e));
    // An empty array leaves an array empty.
    EXPECT_TRUE(this->make(e, typename TestFixture::Data()));
    EXPECT_EQ(describe(typename TestFixture::Data()), this->held(e));
}

TYPED_TEST(PointLineRegionElement, MakeFromAnElementCopiesTheDataOnly)
{
    auto source = this->filled(1);
    auto target = this->filled(2);
    PltxStyle* targetStyle = target->style;
    const TypeParam* from = source.get();
    // Make through a pointer takes the source's geometry only: the target keeps its tag 2, its
    // bounds (2, 2, 3, 3) and the same style object, still with lineColor 2.
    EXPECT_TRUE(target->Make(from));
    EXPECT_EQ(this->given(1), this->held(*target));
    EXPECT_EQ(2, target->tag);
    EXPECT_EQ(PltxRect2D(2, 2, 3, 3), target->bounds);
    EXPECT_EQ(targetStyle, target->style);
    EXPECT_EQ(2u, target->style->lineColor);
}

TYPED_TEST(PointLineRegionElement, MakeFromItsOwnDataChangesNothing)
{
    auto e = this->filled(1);
    // members(*e) ties references to e's own arrays, so Make reads from the storage it is writing,
    // and the seed-1 data must come out unchanged.
    EXPECT_TRUE(this->make(*e, Traits<TypeParam>::members(*e)));
    EXPECT_EQ(this->given(1), this->held(*e));
    const TypeParam* self = e.get();
    EXPECT_TRUE(e->Make(self));
    EXPECT_EQ(this->given(1), this->held(*e));
}

TYPED_TEST(PointLineRegionElement, MakeFromNullFailsAndChangesNothing)
{
    auto e = this->filled(1);
    const TypeParam* none = nullptr;
    // Failing on a null source must leave the seed-1 data in place.
    EXPECT_FALSE(e->Make(none));
    EXPECT_EQ(this->given(1), this->held(*e));
}

TYPED_TEST(PointLineRegionElement, CopiesOwnTheirData)
{
    auto source = this->filled(1);
    TypeParam copy(*source);
    TypeParam assigned;
    assigned = *source;
    auto replaced = this->filled(2);
    *replaced = *source;
    // The source is destroyed before the checks, so everything checked below is read from what
    // each copy holds itself.
    source.reset();
    // replaced already held seed-2 data and its own style, so assignment must replace both.
    for (const TypeParam* e : {&copy, &assigned, replaced.get()})
    {
        EXPECT_EQ(this->given(1), this->held(*e));
        EXPECT_EQ(1, e->tag);
        EXPECT_EQ(PltxRect2D(1, 1, 2, 2), e->bounds);
        ASSERT_NE(nullptr, e->style);
        EXPECT_EQ(1u, e->style->lineColor);
    }
    // Two copies of one source hold distinct style objects, so a style is duplicated, not shared.
    EXPECT_NE(copy.style, assigned.style);

    // Assignment from an element without a style leaves none; assignment to itself keeps all.
    TypeParam plain;
    // Assigning from an element without a style must leave the target without one.
    assigned = plain;
    EXPECT_EQ(nullptr, assigned.style);
    TypeParam& alias = copy;
    // Self-assignment through a reference must keep both the data and the style object.
    copy = alias;
    EXPECT_EQ(this->given(1), this->held(copy));
    ASSERT_NE(nullptr, copy.style);
    EXPECT_EQ(1u, copy.style->lineColor);
}
