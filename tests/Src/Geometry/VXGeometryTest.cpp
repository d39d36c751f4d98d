/*
 * Tests the script-facing geometry wrapper: how a VXGeometry subclass owns, adopts, clones and
 * edits an engine geometry, and what it answers when it has none. The fixture reads the engine's
 * live-geometry counter when it is built and again in TearDown, so every hand-over of an engine
 * object must leave exactly one deleter. Shapes are built and read through the page's script names
 * with Set, Get and Call. A few steps reach the engine geometry directly to take it over or delete
 * it. The flag set by SetAutoRelease decides whether replacing or dropping a wrapper deletes its
 * engine geometry.
 */
#include "GeometryScriptNames.h"
#include "ScriptNames.h"

#include <Base/EngineHandles.h>
#include <Geometry/VXGeometry.h>
#include <Geometry/VXPoint2D.h>
#include <Geometry/VXRectangle2D.h>
#include <Geometry3D/VXGeoPoint3D.h>
#include <KoGeometry/QZGeoText.h>
#include <KoGeometry/QZGeometryManager.h>
#include <KoGeometry3D/QZGeoPoint3D.h>
#include <KoToolkit/QZTextStyle.h>
#include <boost/make_shared.hpp>
#include <memory>

using namespace gavrona::testsupport;

namespace
{
using Geometry = boost::shared_ptr<VXGeometry>;

int liveGeometries()
{
    // The engine's count of live geometries is the only leak measure these tests use, so any
    // engine geometry a test creates must be gone again by TearDown.
    return QZR::QZGeometry::GetLiveInstances();
}

boost::shared_ptr<VXGeoPoint3D> pointAt(double x, double y, double z = 0)
{
    // Coordinates go in through the script names, as a page would set them, rather than through
    // the engine point.
    auto point = boost::make_shared<VXGeoPoint3D>();
    Set(point, "X", x);
    Set(point, "Y", y);
    Set(point, "Z", z);
    return point;
}

boost::shared_ptr<VXPoint2D> point2D(double x, double y)
{
    return boost::make_shared<VXPoint2D>(PLTX::PltxPoint2D(x, y));
}

int handleOf(const Geometry& geometry)
{
    // The handle is the integer a page passes back to SetQZGeoObject; these tests read 0 from a
    // wrapper that holds no engine geometry.
    return Call(geometry, "GetQZGeoObject").convert_cast<int>();
}

// Each test starts and ends with the same number of live engine geometries.
class VXGeometryTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // This runs after the test body and its locals are gone, so a wrapper still alive in the
        // test would be counted as a leak.
        EXPECT_EQ(m_before, liveGeometries()) << "an engine geometry leaked";
    }

    // This is initialised when the fixture is constructed, before the test body creates anything,
    // so the body's own geometries count as additions.
    const int m_before = liveGeometries();
};
} // namespace

TEST(VXGeometry, RegistersItsScriptNamesInOrder)
{
    ExpectScriptNames(VXGeometry(), GeometryNamesAnd());
}

TEST_F(VXGeometryTest, ANewShapeOwnsANewEngineGeometry)
{
    auto point = boost::make_shared<VXGeoPoint3D>();
    // Making the wrapper alone adds exactly one engine geometry, and the wrapper owns it, as the
    // auto-release flag shows.
    EXPECT_EQ(m_before + 1, liveGeometries());
    EXPECT_TRUE(Call(point, "GetAutoRelease").convert_cast<bool>());
    EXPECT_NE(0, handleOf(point));
    EXPECT_EQ(101, Get(point, "Type").convert_cast<int>());
    point.reset();
    EXPECT_EQ(m_before, liveGeometries()) << "the owner took its geometry with it";
}

// The page moves an engine geometry between wrappers by handle; the flag decides who deletes.
TEST_F(VXGeometryTest, SetQZGeoObjectDeletesTheOldGeometryOnlyWhenOwned)
{
    // Trace: owner and other add two geometries; owner owns its own and deletes it on adoption,
    // leaving +1; at the end owner deletes other's geometry and other, no longer owning, deletes
    // nothing.
    auto owner = pointAt(1, 1);
    auto other = pointAt(2, 2);
    const int otherHandle = handleOf(other);
    Call(other, "SetAutoRelease", {false}); // the page keeps one owner: `owner` from now on

    Call(owner, "SetQZGeoObject", {otherHandle});
    EXPECT_EQ(m_before + 1, liveGeometries()) << "owner's first geometry was deleted";
    EXPECT_TRUE(Call(owner, "GetAutoRelease").convert_cast<bool>()) << "the flag is unchanged";
    EXPECT_EQ(2.0, Get(owner, "X").convert_cast<double>());

    auto view = pointAt(3, 3);
    Call(view, "SetAutoRelease", {false});
    // The view does not own its first geometry, so adopting another leaves it alive and the test
    // must delete it itself to keep the count balanced.
    QZR::QZGeometry* own = view->GetQZGeometry();
    Call(view, "SetQZGeoObject", {otherHandle});
    EXPECT_EQ(m_before + 2, liveGeometries()) << "a view deletes nothing";
    EXPECT_FALSE(Call(view, "GetAutoRelease").convert_cast<bool>());
    delete own;
}

// Handles that name nothing usable change nothing; 0 empties the wrapper.
TEST_F(VXGeometryTest, SetQZGeoObjectRefusesHandlesThatNameNoFittingGeometry)
{
    auto point = pointAt(5, 6);
    const int own = handleOf(point);
    auto style = std::make_unique<QZR::QZTextStyle>();
    auto text = std::make_unique<QZR::QZGeoText>();
    int stale = 0;
    {
        // The block ends here so that `gone` is destroyed and its handle names nothing, yet it is
        // still a value the handle table once gave out.
        QZR::QZGeoPoint3D gone;
        stale = EngineHandles::ToHandle(&gone);
    }
    const struct
    {
        const char* what;
        int handle;
    } cases[] = {
        {"unknown", 987654},
        {"negative", -own},
        {"stale", stale},
        {"not a geometry", EngineHandles::ToHandle(style.get())},
        {"a geometry this class cannot show", EngineHandles::ToHandle(text.get())},
    };
    // Each refused handle must leave the wrapper's own handle and its X of 5 in place.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Call(point, "SetQZGeoObject", {c.handle});
        EXPECT_EQ(own, handleOf(point));
        EXPECT_EQ(5.0, Get(point, "X").convert_cast<double>());
    }

    Call(point, "SetQZGeoObject", {0});
    // The style is not a geometry and `gone` is already destroyed, so the +1 left after 0 is the
    // text, which its unique_ptr deletes at the end of the test.
    EXPECT_EQ(m_before + 1, liveGeometries()) << "0 deleted the owned geometry; the text is left";
    EXPECT_EQ(0, handleOf(point));
}

// Without an engine geometry every name answers its failure value and touches nothing.
TEST_F(VXGeometryTest, AWrapperWithoutGeometryAnswersFailureValues)
{
    auto point = pointAt(1, 2);
    // Handle 0 deletes the point's owned geometry, so both entries in the loop below hold no
    // engine geometry: one emptied, one never given one.
    Call(point, "SetQZGeoObject", {0});
    auto plain = boost::make_shared<VXGeometry>();
    for (const Geometry& g : {Geometry(point), Geometry(plain)})
    {
        EXPECT_EQ(0, Get(g, "ID").convert_cast<int>());
        EXPECT_EQ(0, Get(g, "Type").convert_cast<int>());
        EXPECT_TRUE(Get(g, "Bounds").is_null());
        EXPECT_TRUE(Get(g, "InnerPoint").is_null());
        // Without a geometry IsEmpty answers false, like IsValid, rather than true.
        EXPECT_FALSE(Get(g, "IsEmpty").convert_cast<bool>());
        EXPECT_FALSE(Get(g, "IsValid").convert_cast<bool>());
        EXPECT_FALSE(Call(g, "HitTest", {point2D(1, 2), 10.0}).convert_cast<bool>());
        EXPECT_TRUE(Call(g, "Clone").is_null());
        EXPECT_TRUE(Call(g, "Mirror", {point2D(0, 0), point2D(0, 1)}).is_null());
        Set(g, "ID", 4);
        Call(g, "Offset", {1.0, 1.0});
        Call(g, "Resize", {boost::make_shared<VXRectangle2D>(PLTX::PltxRect2D(0, 1, 1, 0))});
        Call(g, "Rotate", {point2D(0, 0), 90.0});
        Call(g, "Inflate", {1.0, 1.0});
        Call(g, "SetEmpty");
        // None of the setters or edits above creates an engine geometry; the handle is still 0.
        EXPECT_EQ(0, handleOf(g));
    }
    // The X getter also answers its failure value, 0, after the point's geometry is gone.
    EXPECT_EQ(0.0, Get(point, "X").convert_cast<double>());
}

// A clone shares nothing with its source and always owns its copy.
TEST_F(VXGeometryTest, CloneOwnsAnIndependentCopyOfTheSameClass)
{
    auto original = pointAt(7, 8, 9);
    Set(original, "ID", 12);
    Call(original, "SetAutoRelease", {false}); // a view: the clone owns all the same
    // Since original does not own its geometry, `kept` takes it over and deletes it when the test
    // scope ends; original.reset below deletes nothing.
    std::unique_ptr<QZR::QZGeometry> kept(original->GetQZGeometry());

    auto clone = Call(original, "Clone").convert_cast<boost::shared_ptr<VXGeoPoint3D>>();
    ASSERT_TRUE(clone) << "a point clones into a VXGeoPoint3D";
    EXPECT_NE(handleOf(original), handleOf(clone));
    EXPECT_TRUE(Call(clone, "GetAutoRelease").convert_cast<bool>());
    EXPECT_EQ(12, Get(clone, "ID").convert_cast<int>());
    EXPECT_EQ(9.0, Get(clone, "Z").convert_cast<double>());
    EXPECT_EQ(m_before + 2, liveGeometries()) << "the clone's own fresh geometry was deleted";

    Set(clone, "X", -1.0);
    EXPECT_EQ(7.0, Get(original, "X").convert_cast<double>());
    clone.reset();
    // The clone owns its copy, so dropping it deletes that copy and leaves only the geometry held
    // by `kept`.
    EXPECT_EQ(m_before + 1, liveGeometries());
    original.reset();
}

TEST_F(VXGeometryTest, CloneOfAGeometryWithoutWrapperClassOrCopyIsNull)
{
    auto plain = boost::make_shared<VXGeometry>();
    // The fixture's balance check expects `plain` to delete this geometry when it is destroyed.
    plain->SetQZGeometry(new QZR::QZGeoText()); // type 7 has no wrapper class
    EXPECT_EQ(7, Get(plain, "Type").convert_cast<int>());
    EXPECT_TRUE(Call(plain, "Clone").is_null());
    // Mirror also answers null for a geometry of a type with no wrapper class.
    EXPECT_TRUE(Call(plain, "Mirror", {point2D(0, 0), point2D(1, 1)}).is_null());

    auto point = pointAt(1, 1);
    QZR::QZGeometryManager::SetCloneFails(true);
    const FB::variant clone = Call(point, "Clone");
    // The switch is turned off again at once so that no later call or test sees failing clones.
    QZR::QZGeometryManager::SetCloneFails(false);
    EXPECT_TRUE(clone.is_null()) << "no wrapper without an engine copy";
}

TEST_F(VXGeometryTest, MirrorGivesANewReflectedCopyEachCall)
{
    auto point = pointAt(3, 1, 5);
    const FB::VariantList yAxis = {point2D(0, 0), point2D(0, 1)};
    // The two points give the y axis, so (3, 1, 5) reflects to (-3, 1, 5): x changes sign and y
    // and z stay.
    auto first = Call(point, "Mirror", yAxis).convert_cast<boost::shared_ptr<VXGeoPoint3D>>();
    auto second = Call(point, "Mirror", yAxis).convert_cast<boost::shared_ptr<VXGeoPoint3D>>();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(-3.0, Get(first, "X").convert_cast<double>());
    EXPECT_EQ(1.0, Get(first, "Y").convert_cast<double>());
    EXPECT_EQ(5.0, Get(first, "Z").convert_cast<double>());
    EXPECT_EQ(3.0, Get(point, "X").convert_cast<double>()) << "the geometry itself stays";
    // A missing second point of the axis gives null rather than a copy.
    EXPECT_TRUE(Call(point, "Mirror", {point2D(0, 0), nullptr}).is_null());
}

// Plane edits reach the engine geometry; bounds and points come out as new objects.
TEST_F(VXGeometryTest, EditsReachTheEngineAndResultsAreCopies)
{
    auto point = pointAt(10, 20);
    Call(point, "Offset", {1.0, -2.0});
    EXPECT_EQ(11.0, Get(point, "X").convert_cast<double>());
    // Trace: after the offset the point is (11, 18); turning the vector (0, 18) about (11, 0) by
    // 90 degrees gives (-18, 0), so the point lands at (-7, 0).
    Call(point, "Rotate", {point2D(11, 0), 90.0});
    EXPECT_NEAR(-7.0, Get(point, "X").convert_cast<double>(), 1e-9);
    EXPECT_NEAR(0.0, Get(point, "Y").convert_cast<double>(), 1e-9);
    // After the resize into this rectangle X reads 4, and InnerPoint below reads Y 5.
    Call(point, "Resize", {boost::make_shared<VXRectangle2D>(PLTX::PltxRect2D(4, 9, 8, 5))});
    EXPECT_EQ(4.0, Get(point, "X").convert_cast<double>());

    // (4.5, 5) is within the tolerance of 1 from the resized point; (6, 5) lies 2 away along x and
    // is refused.
    EXPECT_TRUE(Call(point, "HitTest", {point2D(4.5, 5), 1.0}).convert_cast<bool>());
    EXPECT_FALSE(Call(point, "HitTest", {point2D(6, 5), 1.0}).convert_cast<bool>());
    EXPECT_FALSE(Call(point, "HitTest", {nullptr, 1.0}).convert_cast<bool>());

    auto bounds = Get(point, "Bounds").convert_cast<boost::shared_ptr<VXRectangle2D>>();
    auto again = Get(point, "Bounds").convert_cast<boost::shared_ptr<VXRectangle2D>>();
    ASSERT_TRUE(bounds && again);
    EXPECT_NE(bounds, again);
    // Changing one bounds object changes neither the other read nor the geometry.
    Set(bounds, "Left", 100.0);
    EXPECT_EQ(4.0, Get(again, "Left").convert_cast<double>());
    EXPECT_EQ(4.0, Get(point, "X").convert_cast<double>());
    auto inner = Get(point, "InnerPoint").convert_cast<boost::shared_ptr<VXPoint2D>>();
    EXPECT_EQ(5.0, Get(inner, "Y").convert_cast<double>());

    // FromXML answers false for this input and the point keeps its X of 4.
    EXPECT_FALSE(
        Call(point, "FromXML", {std::string("<Point><X>1</X></Point>")}).convert_cast<bool>());
    EXPECT_EQ(4.0, Get(point, "X").convert_cast<double>());
    EXPECT_FALSE(Get(boost::make_shared<VXGeometry>(), "IsEmpty").convert_cast<bool>());
}

// A plane text resized into a flipped rectangle keeps positive text sizes.
TEST_F(VXGeometryTest, ResizeOfAPlaneTextLeavesPositiveSizes)
{
    auto plain = boost::make_shared<VXGeometry>();
    auto* text = new QZR::QZGeoText();
    text->SetText(PLTX::PltxUnicodeString("abcd"));
    // `plain` takes the text, and the fixture's balance check expects it to delete it; the raw
    // pointer is kept only to read the style afterwards.
    plain->SetQZGeometry(text);

    // Left 10 lies to the right of Right 2, so the horizontal span is reversed; the test expects
    // width 2 and height 6, neither negative.
    Call(plain, "Resize", {boost::make_shared<VXRectangle2D>(PLTX::PltxRect2D(10, 0, 2, 6))});
    EXPECT_EQ(2.0, text->GetTextStyle()->GetWidth());
    EXPECT_EQ(6.0, text->GetTextStyle()->GetHeight());
}

// Two owning wrappers on one geometry are a page error; the second is left without a geometry
// when the first deletes it, and nothing is deleted twice.
TEST_F(VXGeometryTest, AWrapperNeverReachesAGeometryDeletedElsewhere)
{
    auto first = pointAt(1, 1);
    auto second = pointAt(2, 2);
    // Both wrappers now own one engine geometry; second deletes its own first geometry on
    // adoption, leaving just the shared one.
    Call(second, "SetQZGeoObject", {handleOf(first)});
    first.reset();
    // Once first has deleted the shared geometry, second reports no handle instead of the deleted
    // one.
    EXPECT_EQ(0, handleOf(second));
    EXPECT_EQ(0.0, Get(second, "X").convert_cast<double>());
    // This write has nothing to reach and must not touch the freed geometry.
    Set(second, "X", 4.0);
    second.reset();
    EXPECT_EQ(m_before, liveGeometries());
}
