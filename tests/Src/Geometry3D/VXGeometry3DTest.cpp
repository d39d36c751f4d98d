/*
 * Tests the scripted 3D geometry classes against the engine objects they wrap, through their
 * script names and the Get, Set and Call helpers. It checks that each 3D type code builds its
 * class, that clones and wrapped engine geometries come back as that same class, and which
 * handed-out objects stay views and never own. It also covers how Style3D views and written styles
 * relate to the engine style, the placement edits Position, Offset3D, Resize3D, Inflate3D,
 * Rotate3D and Mirror3D, and the failure values that 3D names give on a compound. Added() counts
 * are checked so that each engine object is made and deleted the expected number of times.
 */
#include "Geometry3DTesting.h"
#include "ViewOwnershipChecks.h"

#include <Geometry/GeometryClasses.h>
#include <Geometry/VXBoundingBox.h>
#include <Geometry/VXVector3D.h>
#include <Geometry3D/VXGeoCompound.h>
#include <Geometry3D/VXGeoLine3D.h>
#include <Geometry3D/VXGeoPicture3D.h>
#include <Geometry3D/VXGeoPlacemark.h>
#include <Geometry3D/VXGeoPoint3D.h>
#include <Geometry3D/VXGeoRegion3D.h>
#include <Geometry3D/VXGeoText3D.h>
#include <KoGeometry/QZGeometryManager.h>
#include <Styles/VXGeoStyle3D.h>
#include <Styles/VXTextStyle.h>
#include <functional>
#include <typeinfo>

using namespace gavrona::testsupport;

namespace
{
using Style = boost::shared_ptr<VXGeoStyle3D>;

// Builds a line with one part through the given points, which GetPart 0 reads back in later tests.
boost::shared_ptr<VXGeoLine3D> lineThrough(std::initializer_list<PLTX::PltxPoint3D> points)
{
    auto line = boost::make_shared<VXGeoLine3D>();
    Call(line, "AddPart", {Points(points)});
    return line;
}

Style style3DOf(const boost::shared_ptr<VXGeometry>& geometry)
{
    return Get(geometry, "Style3D").convert_cast<Style>();
}

double lineWidthOf(const Style& style)
{
    return Get(style, "LineWidth").convert_cast<double>();
}

// Fixture for the tests that use TEST_F; it adds no members of its own to NoEngineLeakTest.
class VXGeometry3DTest : public NoEngineLeakTest
{
};
} // namespace

// Each 3D type code makes its class, owning a new engine geometry of that code; clones
// and wrapped engine geometries come out as the same class.
TEST_F(VXGeometry3DTest, EveryTypeCodeMakesItsClassAndClonesIntoIt)
{
    // Pairs each 3D type code with the class that CreateGeometryByType is expected to build for
    // it.
    const struct
    {
        int code;
        const std::type_info& type;
    } classes[] = {
        {103, typeid(VXGeoLine3D)},
        {105, typeid(VXGeoRegion3D)},
        {107, typeid(VXGeoText3D)},
        {108, typeid(VXGeoPlacemark)},
        {1000, typeid(VXGeoCompound)},
        {1202, typeid(VXGeoPicture3D)},
    };
    for (const auto& c : classes)
    {
        SCOPED_TRACE(c.code);
        boost::shared_ptr<VXGeometry> made = CreateGeometryByType(c.code);
        ASSERT_TRUE(made);
        EXPECT_EQ(c.type, typeid(*made));
        EXPECT_EQ(c.code, Get(made, "Type").convert_cast<int>());
        EXPECT_TRUE(Owns(made));

        auto clone = Call(made, "Clone").convert_cast<boost::shared_ptr<VXGeometry>>();
        ASSERT_TRUE(clone);
        EXPECT_EQ(c.type, typeid(*clone));
        EXPECT_NE(HandleOf(made), HandleOf(clone));

        // Wrapping the engine geometry of "made" gives a second object of the same class that does
        // not own it.
        boost::shared_ptr<VXGeometry> view = WrapGeometry(made->GetQZGeometry());
        ASSERT_TRUE(view);
        EXPECT_EQ(c.type, typeid(*view));
        EXPECT_FALSE(Owns(view));
        // Two geometries per pass, "made" and its clone; wrapping an existing engine geometry adds
        // none.
        EXPECT_EQ(Added().geometries, 2);
    }
}

// Every object a 3D geometry hands out for an engine object it keeps (its style, a text's or a
// placemark's text style, a placemark's geometry, a compound's part, and the page's own object
// once handed over) stays a view whatever the page does, and nothing is deleted twice.
TEST_F(VXGeometry3DTest, NoPageMakesAViewOwnWhatAGeometryKeeps)
{
    using Object = boost::shared_ptr<FB::JSAPI>;
    // Pairs a handed-out view with the object that holds it, so the holder stays alive while the
    // view is checked.
    struct ViewOf
    {
        Object holder;
        Object view;
    };
    const auto newStyle = [] { return Object(boost::make_shared<VXGeoStyle3D>()); };
    const auto newTextStyle = [] { return Object(boost::make_shared<VXTextStyle>()); };
    const auto newPoint = [] { return Object(boost::make_shared<VXGeoPoint3D>()); };
    const auto placemarkWithPoint = []
    {
        auto placemark = boost::make_shared<VXGeoPlacemark>();
        Set(placemark, "Geometry", boost::make_shared<VXGeoPoint3D>());
        return placemark;
    };
    const struct
    {
        const char* what;
        std::function<ViewOf()> make;
        // Makes a fresh object of the view's class for ExpectViewNeverOwns to use next to the
        // view.
        std::function<Object()> sameClass;
    } cases[] = {
        {"a line's Style3D",
         []
         {
             auto line = lineThrough({{0, 0, 0}, {1, 1, 1}});
             return ViewOf{line, Get(line, "Style3D").convert_cast<Object>()};
         },
         newStyle},
        {"a style written into a line",
         []
         {
             auto line = lineThrough({{0, 0, 0}, {1, 1, 1}});
             auto style = boost::make_shared<VXGeoStyle3D>();
             Set(line, "Style3D", style);
             return ViewOf{line, style};
         },
         newStyle},
        {"a 3D text's TextStyle",
         []
         {
             auto text = boost::make_shared<VXGeoText3D>();
             return ViewOf{text, Get(text, "TextStyle").convert_cast<Object>()};
         },
         newTextStyle},
        {"a placemark's NameStyle",
         []
         {
             auto placemark = boost::make_shared<VXGeoPlacemark>();
             return ViewOf{placemark, Get(placemark, "NameStyle").convert_cast<Object>()};
         },
         newTextStyle},
        {"a placemark's Geometry",
         [placemarkWithPoint]
         {
             auto placemark = placemarkWithPoint();
             return ViewOf{placemark, Get(placemark, "Geometry").convert_cast<Object>()};
         },
         newPoint},
        {"a geometry written into a placemark",
         []
         {
             auto placemark = boost::make_shared<VXGeoPlacemark>();
             auto point = boost::make_shared<VXGeoPoint3D>();
             Set(placemark, "Geometry", point);
             return ViewOf{placemark, point};
         },
         newPoint},
        {"a compound's part",
         []
         {
             auto compound = boost::make_shared<VXGeoCompound>();
             Call(compound, "AddPart", {boost::make_shared<VXGeoPoint3D>()});
             return ViewOf{compound, Call(compound, "GetPart", {0}).convert_cast<Object>()};
         },
         newPoint},
        {"a part added to a compound",
         []
         {
             auto compound = boost::make_shared<VXGeoCompound>();
             auto point = boost::make_shared<VXGeoPoint3D>();
             Call(compound, "AddPart", {point});
             return ViewOf{compound, point};
         },
         newPoint},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ViewOf made = c.make();
        ASSERT_TRUE(made.view);
        const Object other = c.sameClass();
        // Two separate fresh objects of the view's class are passed, one made in the call and one
        // kept in "other".
        ExpectViewNeverOwns(made.view, c.sameClass(), other);
        // The view is released before its holder inside each pass, so each case is torn down
        // before the next case starts.
        made.view.reset();
        made.holder.reset();
    }
}

TEST_F(VXGeometry3DTest, Style3DIsOneViewOfTheGeometrysStyle)
{
    auto line = lineThrough({{0, 0, 0}, {1, 1, 1}});
    const Style view = style3DOf(line);
    ASSERT_TRUE(view);
    EXPECT_EQ(view, style3DOf(line));
    EXPECT_FALSE(Owns(view));
    // Asking the view to auto release still does not make it own the style.
    Call(view, "SetAutoRelease", {true});
    EXPECT_FALSE(Owns(view)) << "a view stays a view, so the style is never deleted twice";
    Set(view, "LineWidth", 5.0);
    // The width written through the view is read straight from the engine style, so the view edits
    // the geometry's style in place.
    EXPECT_EQ(5.0, line->GetQZGeometry()->GetStyle()->GetLineWidth());
    EXPECT_EQ(1, Added().styles) << "only the geometry's own style";

    // The view keeps its geometry alive, so it never reaches a deleted style.
    line.reset();
    EXPECT_EQ(1, Added().geometries);
    EXPECT_EQ(5.0, lineWidthOf(view));
}

// A written style is copied into the geometry's own style. While no view was made it becomes a
// view itself; once one was made it stays an independent owning style.
TEST_F(VXGeometry3DTest, WritingStyle3DCopiesAndTurnsTheFirstStyleIntoAView)
{
    auto line = lineThrough({{0, 0, 0}, {1, 1, 1}});
    auto first = boost::make_shared<VXGeoStyle3D>();
    Set(first, "LineWidth", 3.0);
    // No view of the line's style exists yet, so the written style gives its width to the line and
    // becomes the view.
    Set(line, "Style3D", first);
    EXPECT_FALSE(Owns(first));
    EXPECT_EQ(3.0, lineWidthOf(style3DOf(line)));
    Set(first, "LineWidth", 4.0);
    EXPECT_EQ(4.0, lineWidthOf(style3DOf(line))) << "the written style shows the geometry's";
    // The written object's own engine style was deleted when it became the view, which leaves only
    // the line's style counted.
    EXPECT_EQ(1, Added().styles) << "its own engine style was deleted";

    const Style view = style3DOf(line);
    auto second = boost::make_shared<VXGeoStyle3D>();
    Set(second, "LineWidth", 6.0);
    // A view already exists, so this style only has its width copied in and keeps owning its own
    // engine style, which makes the count two.
    Set(line, "Style3D", second);
    EXPECT_TRUE(Owns(second));
    EXPECT_EQ(6.0, lineWidthOf(view));
    // The later width of 7 stays on the second style's own engine style, so the view keeps showing
    // 6.
    Set(second, "LineWidth", 7.0);
    EXPECT_EQ(6.0, lineWidthOf(view)) << "later changes no longer reach the geometry";
    EXPECT_EQ(2, Added().styles);
}

TEST_F(VXGeometry3DTest, OnlyOwningStylesAreTaken)
{
    auto line = lineThrough({{0, 0, 0}, {1, 1, 1}});
    auto other = lineThrough({{0, 0, 0}, {2, 2, 2}});
    const Style otherView = style3DOf(other);
    Set(otherView, "LineWidth", 9.0);

    Set(line, "Style3D", otherView);
    Set(line, "Style3D", nullptr);
    // 1.0 is the line's starting width; writing another geometry's view and then null both leave
    // it unchanged.
    EXPECT_EQ(1.0, lineWidthOf(style3DOf(line))) << "a view of another geometry is not taken";
    EXPECT_EQ(9.0, lineWidthOf(otherView));

    // A clone of that view owns a new engine style, so writing it copies the width of 9 into the
    // line.
    const auto copy = Call(otherView, "Clone").convert_cast<Style>();
    Set(line, "Style3D", copy);
    EXPECT_EQ(9.0, lineWidthOf(style3DOf(line))) << "a clone of it is";
    EXPECT_TRUE(Owns(copy));
}

// When the engine geometry is replaced the view follows the new one; with none, it shows none.
TEST_F(VXGeometry3DTest, TheStyleViewFollowsAReplacedEngineGeometry)
{
    auto line = lineThrough({{0, 0, 0}, {1, 1, 1}});
    const Style view = style3DOf(line);
    auto other = lineThrough({{0, 0, 0}, {2, 2, 2}});
    Set(style3DOf(other), "LineWidth", 8.0);
    Call(other, "SetAutoRelease", {false}); // `line` owns that geometry from now on

    Call(line, "SetQZGeoObject", {HandleOf(other)});
    EXPECT_EQ(8.0, lineWidthOf(view));
    EXPECT_EQ(HandleOf(style3DOf(other)), HandleOf(view));

    // With no engine geometry the view shows handle 0 and a width of 0.0, and reading Style3D
    // gives null.
    Call(line, "SetQZGeoObject", {0});
    EXPECT_EQ(0, HandleOf(view));
    EXPECT_EQ(0.0, lineWidthOf(view));
    EXPECT_TRUE(Get(line, "Style3D").is_null());
}

// Setting one component of the rotation or the scale keeps the other two.
TEST_F(VXGeometry3DTest, RotationAndScaleChangeOneComponentAtATime)
{
    auto point = boost::make_shared<VXGeoPoint3D>();
    const struct
    {
        const char* prefix;
        double start;
    } triples[] = {{"Rotation", 0}, {"Scale", 1}};
    for (const auto& triple : triples)
    {
        for (const char* axis : {"X", "Y", "Z"})
        {
            SCOPED_TRACE(std::string(triple.prefix) + axis);
            const std::string name = std::string(triple.prefix) + axis;
            Set(point, name, 2.0);
            for (const char* other : {"X", "Y", "Z"})
            {
                // For example, after ScaleY is set to 2, ScaleX and ScaleZ are still expected at
                // 1.
                const double expected = std::string(other) == axis ? 2.0 : triple.start;
                EXPECT_EQ(expected,
                          Get(point, triple.prefix + std::string(other)).convert_cast<double>());
            }
            Set(point, name, triple.start);
        }
    }
}

TEST_F(VXGeometry3DTest, PlacementReadsAreCopiesAndEditsReachTheEngine)
{
    auto line = lineThrough({{0, 0, 0}, {2, 4, 6}});
    auto position = Get(line, "Position").convert_cast<boost::shared_ptr<VXPoint3D>>();
    ASSERT_TRUE(position);
    // Each Position read is a new point: the line from (0,0,0) to (2,4,6) has its centre at
    // (1,2,3), and editing the copy leaves the line's position X at 1.
    EXPECT_NE(position, Get(line, "Position").convert_cast<boost::shared_ptr<VXPoint3D>>());
    EXPECT_EQ(3.0, position->GetZ());
    Set(position, "X", 11.0);
    EXPECT_EQ(1.0,
              Get(Get(line, "Position").convert_cast<boost::shared_ptr<VXPoint3D>>(), "X")
                  .convert_cast<double>());
    // Writing the edited position moves the centre X from 1 to 11, so every point shifts by 10 in
    // x.
    Set(line, "Position", position);
    EXPECT_EQ(PointsOf(Points({{10, 0, 0}, {12, 4, 6}})), PointsOf(Call(line, "GetPart", {0})));

    // Offsetting by (-10, 0, 1) takes (10,0,0) and (12,4,6) to (0,0,1) and (2,4,7).
    Call(line, "Offset3D", {-10.0, 0.0, 1.0});
    EXPECT_EQ(PointsOf(Points({{0, 0, 1}, {2, 4, 7}})), PointsOf(Call(line, "GetPart", {0})));
    Call(line,
         "Resize3D",
         {boost::make_shared<VXBoundingBox>(
             QZR::QZBoundingBox(QZR::QZVector3d(0, 0, 0), QZR::QZVector3d(1, 2, 3)))});
    auto box = Get(line, "BoundingBox").convert_cast<boost::shared_ptr<VXBoundingBox>>();
    EXPECT_EQ(QZR::QZVector3d(1, 2, 3), box->GetValue().GetMax());
    // Inflating by 1 on each axis moves the box minimum from (0,0,0) to (-1,-1,-1).
    Call(line, "Inflate3D", {1.0, 1.0, 1.0});
    EXPECT_EQ(QZR::QZVector3d(-1, -1, -1),
              Get(line, "BoundingBox")
                  .convert_cast<boost::shared_ptr<VXBoundingBox>>()
                  ->GetValue()
                  .GetMin());
    Call(line,
         "Rotate3D",
         {boost::make_shared<VXVector3D>(QZR::QZVector3d(0, 0, 1)), 180.0}); // about (0.5, 1, 1.5)
    // With the first point at (-1,-1) in x and y, a half turn about the vertical axis through x
    // 0.5 and y 1 sends it to 2*0.5+1 = 2 and 2*1+1 = 3.
    const auto turned = PointsOf(Call(line, "GetPart", {0}));
    EXPECT_NEAR(2.0, turned[0].x, 1e-9);
    EXPECT_NEAR(3.0, turned[0].y, 1e-9);
    Call(line, "Rotate3D", {nullptr, 90.0});
    Call(line, "Resize3D", {nullptr});
    Set(line, "Position", nullptr);
    EXPECT_EQ(turned, PointsOf(Call(line, "GetPart", {0}))) << "null arguments change nothing";
    EXPECT_EQ(0.0, Get(line, "Volume").convert_cast<double>());
}

TEST_F(VXGeometry3DTest, InnerPoint3DOfAnInvalidGeometryHasDefaultCoordinates)
{
    auto line = lineThrough({{0, 0, 0}, {2, 4, 6}});
    auto inner = Get(line, "InnerPoint3D").convert_cast<boost::shared_ptr<VXPoint3D>>();
    EXPECT_EQ(PLTX::PltxPoint3D(1, 2, 3), inner->GetValue());
    auto empty = boost::make_shared<VXGeoLine3D>();
    inner = Get(empty, "InnerPoint3D").convert_cast<boost::shared_ptr<VXPoint3D>>();
    ASSERT_TRUE(inner) << "a point, not null";
    EXPECT_EQ(PLTX::PltxPoint3D(), inner->GetValue());
}

TEST_F(VXGeometry3DTest, Mirror3DGivesANewOwningCopyOfTheSameClass)
{
    auto line = lineThrough({{1, 2, 3}, {4, 5, 6}});
    // The three points span the plane z = 0, so mirroring negates each z: (1,2,3) becomes
    // (1,2,-3).
    const FB::VariantList floor = {Point3D(0, 0, 0), Point3D(1, 0, 0), Point3D(0, 1, 0)};
    auto mirrored = Call(line, "Mirror3D", floor).convert_cast<boost::shared_ptr<VXGeoLine3D>>();
    ASSERT_TRUE(mirrored);
    EXPECT_TRUE(Owns(mirrored));
    EXPECT_NE(HandleOf(line), HandleOf(mirrored));
    EXPECT_EQ(PointsOf(Points({{1, 2, -3}, {4, 5, -6}})), PointsOf(Call(mirrored, "GetPart", {0})));
    EXPECT_EQ(PointsOf(Points({{1, 2, 3}, {4, 5, 6}})), PointsOf(Call(line, "GetPart", {0})));

    // Three points on one line fix no plane, so no mirror is made, and a null point gives null as
    // well.
    const FB::VariantList onALine = {Point3D(0, 0, 0), Point3D(1, 1, 1), Point3D(2, 2, 2)};
    EXPECT_TRUE(Call(line, "Mirror3D", onALine).is_null());
    EXPECT_TRUE(Call(line, "Mirror3D", {Point3D(0, 0, 0), nullptr, Point3D(0, 1, 0)}).is_null());
    // With cloning forced to fail, Mirror3D gives null, and the switch is turned back off before
    // any check can stop the test.
    QZR::QZGeometryManager::SetCloneFails(true);
    const FB::variant failed = Call(line, "Mirror3D", floor);
    QZR::QZGeometryManager::SetCloneFails(false);
    EXPECT_TRUE(failed.is_null());
    // Only the line and the first mirrored copy exist; the failed calls added no geometry.
    EXPECT_EQ(2, Added().geometries);
}

// The engine compound is a plane geometry: the 3D names but its box and position give their
// failure values on it.
TEST_F(VXGeometry3DTest, ThreeDNamesOnACompoundGiveTheirFailureValues)
{
    auto compound = boost::make_shared<VXGeoCompound>();
    Call(compound, "AddPart", {lineThrough({{0, 0, 0}, {1, 1, 1}})});
    for (const char* name : {"Style3D", "InnerPoint3D"})
    {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Get(compound, name).is_null());
    }
    for (const char* name : {"RotationX", "ScaleY", "ScaleZ"})
    {
        SCOPED_TRACE(name);
        // Each written value is dropped, and reading back gives 0.0.
        Set(compound, name, 3.0);
        EXPECT_EQ(0.0, Get(compound, name).convert_cast<double>());
    }
    EXPECT_EQ(0.0, Get(compound, "Volume").convert_cast<double>());
    EXPECT_TRUE(Call(compound, "Mirror3D", {Point3D(0, 0, 0), Point3D(1, 0, 0), Point3D(0, 1, 0)})
                    .is_null());
    // The writes and edits that follow change nothing, so the part still runs from (0,0,0) to
    // (1,1,1).
    Set(compound, "Style3D", boost::make_shared<VXGeoStyle3D>());
    Call(compound, "Offset3D", {1.0, 1.0, 1.0});
    Call(compound, "Inflate3D", {1.0, 1.0, 1.0});
    auto part = Call(compound, "GetPart", {0}).convert_cast<boost::shared_ptr<VXGeoLine3D>>();
    EXPECT_EQ(PointsOf(Points({{0, 0, 0}, {1, 1, 1}})), PointsOf(Call(part, "GetPart", {0})));
}
