/*
 * Parameterized tests run the same checks over eleven shape element classes. shape<T> turns each
 * class into a ShapeCase of lambdas that take the PltxElement base and downcast to T, so each test
 * body works on the base type only. The tests check that a new element reads all zeros, that Make
 * stores its arguments in member order even when fed its own members, that Make from another
 * element takes the geometry but keeps the target's tag, bounds and style, and that copies keep
 * data and style after the source is destroyed.
 */
#include <KoBase/PltxStyle.h>
#include <KoElement/PltxElemArc.h>
#include <KoElement/PltxElemBSpline.h>
#include <KoElement/PltxElemCardinal.h>
#include <KoElement/PltxElemChord.h>
#include <KoElement/PltxElemCircle.h>
#include <KoElement/PltxElemCurve.h>
#include <KoElement/PltxElemEllipse.h>
#include <KoElement/PltxElemEllipticArc.h>
#include <KoElement/PltxElemPie.h>
#include <KoElement/PltxElemRect.h>
#include <KoElement/PltxElemRectRound.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace PLTX;

namespace
{
/// One parametric shape class: how to fill it from data, how to read back what it holds (in
/// member order, a point as x then y, a point array as its grow step then its coordinates),
/// what the fill gives, and how to fill it again from its own members.
struct ShapeCase
{
    const char* name;
    std::function<std::unique_ptr<PltxElement>()> create;
    std::function<bool(PltxElement&)> make;
    std::function<bool(PltxElement&)> makeFromOwnMembers;
    std::function<bool(PltxElement&, const PltxElement&)> makeFromElement;
    std::function<std::vector<double>(const PltxElement&)> read;
    std::vector<double> given;
    /// A copy made by the class's copy constructor and one made by its assignment.
    std::function<std::vector<std::unique_ptr<PltxElement>>(const PltxElement&)> copies;
};

// googletest calls this to print the parameter in failure messages, so a failing case shows its
// class name.
void PrintTo(const ShapeCase& c, std::ostream* out)
{
    *out << c.name;
}

// dynamic_cast to a reference throws std::bad_cast if create and the lambdas disagree on the type,
// rather than reading the wrong members. makeFromElement passes the source by pointer to T::Make,
// and copies builds one copy with the copy constructor and one by assigning into a
// default-constructed T.
template <class T, class Make, class Remake, class Read>
ShapeCase shape(const char* name, Make make, Remake remake, Read read, std::vector<double> given)
{
    return {name,
            [] { return std::unique_ptr<PltxElement>(new T()); },
            [make](PltxElement& e) { return make(dynamic_cast<T&>(e)); },
            [remake](PltxElement& e) { return remake(dynamic_cast<T&>(e)); },
            [](PltxElement& target, const PltxElement& source)
            { return dynamic_cast<T&>(target).Make(&dynamic_cast<const T&>(source)); },
            [read](const PltxElement& e) { return read(dynamic_cast<const T&>(e)); },
            std::move(given),
            [](const PltxElement& e)
            {
                const T& source = dynamic_cast<const T&>(e);
                std::vector<std::unique_ptr<PltxElement>> copies;
                copies.push_back(std::make_unique<T>(source));
                auto assigned = std::make_unique<T>();
                *assigned = source;
                copies.push_back(std::move(assigned));
                return copies;
            }};
}

// A generic lambda lets one reader serve each class with point and value1 to value3 members, here
// Rect and Ellipse.
const auto readValues3 = [](const auto& e) {
    return std::vector<double>{e.point.x, e.point.y, e.value1, e.value2, e.value3};
};
// Passing the element's own members checks that Make stores the same values when its arguments
// alias the members it overwrites.
const auto remakeValues3 = [](auto& e) { return e.Make(e.point, e.value1, e.value2, e.value3); };
const auto makeValues3 = [](auto& e) { return e.Make(PltxPoint2D(1, -1), 2, 1, 0.5); };

const auto readValues5 = [](const auto& e)
{
    return std::vector<double>{
        e.point.x, e.point.y, e.value1, e.value2, e.value3, e.value4, e.value5};
};
const auto remakeValues5 = [](auto& e)
{ return e.Make(e.point, e.value1, e.value2, e.value3, e.value4, e.value5); };
// 9e9 is beyond the int range, so a value kept in an int would not read back equal.
const auto makeValues5 = [](auto& e) { return e.Make(PltxPoint2D(3, 4), 5, -6, 7, 0.125, 9e9); };

// The grow size goes first so a test can see that Make keeps the array's grow step, not only its
// points.
const auto readPoints = [](const auto& e)
{
    std::vector<double> v{static_cast<double>(e.points.GetGrowSize())};
    for (const PltxPoint2D& p : e.points)
    {
        v.push_back(p.x);
        v.push_back(p.y);
    }
    return v;
};
const auto remakePoints = [](auto& e) { return e.Make(e.points); };
// Grow step 8 differs from the 0 a new element reads, which is why givenPoints begins with 8.
const auto makePoints = [](auto& e)
{
    PltxArray<PltxPoint2D> points({{0, 0}, {1, 2}, {3, -1}, {4, 4}});
    points.SetGrowSize(8);
    return e.Make(points);
};
const std::vector<double> givenPoints{8, 0, 0, 1, 2, 3, -1, 4, 4};

std::vector<ShapeCase> shapeCases()
{
    return {
        shape<PltxElemRect>("Rect", makeValues3, remakeValues3, readValues3, {1, -1, 2, 1, 0.5}),
        shape<PltxElemEllipse>(
            "Ellipse", makeValues3, remakeValues3, readValues3, {1, -1, 2, 1, 0.5}),
        shape<PltxElemRectRound>(
            "RectRound", makeValues5, remakeValues5, readValues5, {3, 4, 5, -6, 7, 0.125, 9e9}),
        shape<PltxElemPie>(
            "Pie", makeValues5, remakeValues5, readValues5, {3, 4, 5, -6, 7, 0.125, 9e9}),
        shape<PltxElemChord>(
            "Chord", makeValues5, remakeValues5, readValues5, {3, 4, 5, -6, 7, 0.125, 9e9}),
        shape<PltxElemEllipticArc>(
            "EllipticArc", makeValues5, remakeValues5, readValues5, {3, 4, 5, -6, 7, 0.125, 9e9}),
        shape<PltxElemCircle>(
            "Circle",
            [](PltxElemCircle& e) { return e.Make(PltxPoint2D(0.5, 0.25), -3); },
            [](PltxElemCircle& e) { return e.Make(e.point, e.value1); },
            [](const PltxElemCircle& e) {
                return std::vector<double>{e.point.x, e.point.y, e.value1};
            },
            {0.5, 0.25, -3}),
        shape<PltxElemArc>(
            "Arc",
            [](PltxElemArc& e) {
                return e.Make({1, 2}, {3, 4}, {5, 6});
            },
            [](PltxElemArc& e) { return e.Make(e.point1, e.point2, e.point3); },
            [](const PltxElemArc& e)
            {
                return std::vector<double>{
                    e.point1.x, e.point1.y, e.point2.x, e.point2.y, e.point3.x, e.point3.y};
            },
            {1, 2, 3, 4, 5, 6}),
        shape<PltxElemCardinal>("Cardinal", makePoints, remakePoints, readPoints, givenPoints),
        shape<PltxElemCurve>("Curve", makePoints, remakePoints, readPoints, givenPoints),
        shape<PltxElemBSpline>("BSpline", makePoints, remakePoints, readPoints, givenPoints),
    };
}

class ShapeElement : public testing::TestWithParam<ShapeCase>
{
};
} // namespace

// Every value read from a new element, a point array's grow step included, is expected to be 0.
TEST_P(ShapeElement, StartsAtZero)
{
    std::unique_ptr<PltxElement> e = GetParam().create();
    for (double v : GetParam().read(*e))
        EXPECT_EQ(0.0, v);
}

TEST_P(ShapeElement, MakeStoresWhatItIsGivenInOrder)
{
    std::unique_ptr<PltxElement> e = GetParam().create();
    EXPECT_TRUE(GetParam().make(*e));
    EXPECT_EQ(GetParam().given, GetParam().read(*e));
    EXPECT_TRUE(GetParam().makeFromOwnMembers(*e));
    EXPECT_EQ(GetParam().given, GetParam().read(*e));
}

// Source and target get different tags and bounds, and only the source a style, so the test can
// tell which survive Make; a target made from itself must keep its values.
TEST_P(ShapeElement, MakeFromAnElementCopiesTheDataOnly)
{
    std::unique_ptr<PltxElement> source = GetParam().create();
    GetParam().make(*source);
    source->tag = 1;
    source->bounds = PltxRect2D(1, 1, 2, 2);
    source->style = new PltxStyle();
    std::unique_ptr<PltxElement> target = GetParam().create();
    target->tag = 2;
    target->bounds = PltxRect2D(5, 5, 6, 6);

    EXPECT_TRUE(GetParam().makeFromElement(*target, *source));
    EXPECT_EQ(GetParam().given, GetParam().read(*target));
    EXPECT_EQ(2, target->tag);
    EXPECT_EQ(PltxRect2D(5, 5, 6, 6), target->bounds);
    EXPECT_EQ(nullptr, target->style);

    EXPECT_TRUE(GetParam().makeFromElement(*target, *target));
    EXPECT_EQ(GetParam().given, GetParam().read(*target));
}

// The source is destroyed before the copies are read, so each copy must hold its points and its
// style on its own, with the same fill colour.
TEST_P(ShapeElement, CopiesOwnTheirData)
{
    std::unique_ptr<PltxElement> source = GetParam().create();
    GetParam().make(*source);
    source->tag = 3;
    source->style = new PltxStyle();
    source->style->fillForeColor = PLTXRGB(1, 2, 3);
    std::vector<std::unique_ptr<PltxElement>> copies = GetParam().copies(*source);
    source.reset();
    for (const std::unique_ptr<PltxElement>& copy : copies)
    {
        EXPECT_EQ(GetParam().given, GetParam().read(*copy));
        EXPECT_EQ(3, copy->tag);
        ASSERT_NE(nullptr, copy->style);
        EXPECT_EQ(PLTXRGB(1, 2, 3), copy->style->fillForeColor);
    }
}

// The name generator turns each case's name into the test name, as in
// Shapes/ShapeElement.StartsAtZero/Rect.
INSTANTIATE_TEST_SUITE_P(Shapes,
                         ShapeElement,
                         testing::ValuesIn(shapeCases()),
                         [](const testing::TestParamInfo<ShapeCase>& info)
                         { return std::string(info.param.name); });
