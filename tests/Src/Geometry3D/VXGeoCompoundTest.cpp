/*
 * Tests the compound geometry as a page sees it through its script names. A part given by AddPart,
 * InsertPart or SetPart becomes an engine part the compound owns, and the page's object becomes a
 * non-owning view of it. The helpers build owning points with pointAt and read parts back with
 * partCount and partX. Refused parts must leave the part count unchanged. Added() counts are
 * traced from the objects each test makes, to show how parts are taken, replaced, removed and
 * cloned. Bounds, box and position are checked as results of all parts together.
 */
#include "Geometry3DTesting.h"
#include "LogRecords.h"

#include <Geometry/VXBoundingBox.h>
#include <Geometry/VXRectangle2D.h>
#include <Geometry3D/VXGeoCompound.h>
#include <Geometry3D/VXGeoLine3D.h>
#include <Geometry3D/VXGeoPlacemark.h>
#include <Geometry3D/VXGeoPoint3D.h>

using namespace gavrona::testsupport;

namespace
{
using Geometry = boost::shared_ptr<VXGeometry>;

// Makes an owning point at (x, y) through the script setters; tests that need Z set it themselves.
boost::shared_ptr<VXGeoPoint3D> pointAt(double x, double y = 0)
{
    auto point = boost::make_shared<VXGeoPoint3D>();
    Set(point, "X", x);
    Set(point, "Y", y);
    return point;
}

int partCount(const boost::shared_ptr<VXGeoCompound>& compound)
{
    return Get(compound, "PartCount").convert_cast<int>();
}

// Each call gets a fresh view of the part at index and reads its X from that view.
double partX(const boost::shared_ptr<VXGeoCompound>& compound, int index)
{
    return Get(Call(compound, "GetPart", {index}).convert_cast<Geometry>(), "X")
        .convert_cast<double>();
}

class VXGeoCompoundTest : public NoEngineLeakTest
{
};
} // namespace

TEST(VXGeoCompound, RegistersTheGeometryNamesThenItsOwn)
{
    ExpectScriptNames(VXGeoCompound(),
                      Geometry3DNamesAnd({{"PartCount", kGet},
                                          {"AddPart", kMethod},
                                          {"GetPart", kMethod},
                                          {"IndexOf", kMethod},
                                          {"InsertPart", kMethod},
                                          {"RemovePart", kMethod},
                                          {"SetPart", kMethod},
                                          {"Adjust", kMethod}}));
}

// A part object given to the compound becomes a view of what the compound now holds.
TEST_F(VXGeoCompoundTest, AddPartTakesThePartOver)
{
    // A new compound has no parts and reports itself empty.
    auto compound = boost::make_shared<VXGeoCompound>();
    EXPECT_TRUE(Get(compound, "IsEmpty").convert_cast<bool>());
    EXPECT_EQ(0, partCount(compound));

    auto first = pointAt(1);
    // AddPart returns the index the part took: 0 for the first part, 1 for the second.
    EXPECT_EQ(0, Call(compound, "AddPart", {first}).convert_cast<int>());
    EXPECT_EQ(1, Call(compound, "AddPart", {pointAt(2)}).convert_cast<int>());
    EXPECT_FALSE(Owns(first));
    EXPECT_FALSE(Get(compound, "IsEmpty").convert_cast<bool>());
    EXPECT_EQ(0, Call(compound, "IndexOf", {first}).convert_cast<int>());

    // The part's view keeps the compound alive; the compound deletes its parts once.
    compound.reset();
    // Three: the compound and its two points, still counted because the view held in first keeps
    // the compound alive.
    EXPECT_EQ(3, Added().geometries);
    // Writing through the surviving view reaches the part inside the compound; releasing first
    // then drops the last reference.
    Set(first, "X", 5.0);
    first.reset();
}

TEST_F(VXGeoCompoundTest, OnlyOwningPartsThatCannotMakeACycleAreTaken)
{
    auto compound = boost::make_shared<VXGeoCompound>();
    auto part = pointAt(1);
    Call(compound, "AddPart", {part});
    auto other = boost::make_shared<VXGeoCompound>();
    // other's only part is given below only as a GetPart view, which does not own its geometry.
    Call(other, "AddPart", {pointAt(9)});
    auto outer = boost::make_shared<VXGeoCompound>();
    auto inner = boost::make_shared<VXGeoCompound>();
    // inner becomes a part of outer, so handing outer to inner would close a cycle.
    Call(outer, "AddPart", {inner});

    // Each part is held as a script variant, so one value feeds all three adding calls.
    const struct
    {
        const char* what;
        boost::shared_ptr<VXGeoCompound> into;
        FB::variant part;
    } refused[] = {
        {"a part already held", compound, part},
        {"a view of another compound's part", compound, Call(other, "GetPart", {0})},
        {"itself", compound, compound},
        {"its holder", inner, outer},
        {"null", compound, nullptr},
    };
    for (const auto& r : refused)
    {
        SCOPED_TRACE(r.what);
        const int before = partCount(r.into);
        EXPECT_EQ(-1, Call(r.into, "AddPart", {r.part}).convert_cast<int>());
        EXPECT_FALSE(Call(r.into, "InsertPart", {0, r.part}).convert_cast<bool>());
        EXPECT_FALSE(Call(r.into, "SetPart", {0, r.part}).convert_cast<bool>());
        // The part count read before the three calls must be unchanged after them.
        EXPECT_EQ(before, partCount(r.into));
    }
    // The refused SetPart at index 0 left the original point, X 1, in place.
    EXPECT_EQ(1.0, partX(compound, 0));
    EXPECT_TRUE(Owns(outer));
    EXPECT_TRUE(Owns(compound));
}

// Each read is a new view of the same engine part; indexes outside the parts give null.
TEST_F(VXGeoCompoundTest, GetPartMakesANewViewEachCall)
{
    auto compound = boost::make_shared<VXGeoCompound>();
    Call(compound, "AddPart", {pointAt(1)});
    Call(compound, "AddPart", {pointAt(2)});
    // Two reads of one index give two distinct view objects over one engine handle.
    const Geometry a = Call(compound, "GetPart", {1}).convert_cast<Geometry>();
    const Geometry b = Call(compound, "GetPart", {1}).convert_cast<Geometry>();
    ASSERT_TRUE(boost::dynamic_pointer_cast<VXGeoPoint3D>(a));
    EXPECT_NE(a, b);
    EXPECT_EQ(HandleOf(a), HandleOf(b));
    EXPECT_FALSE(Owns(a));
    Call(a, "SetAutoRelease", {true});
    EXPECT_FALSE(Owns(a)) << "the compound keeps owning its part";
    // IndexOf matches by engine geometry: view a finds index 1, while a new point with the same
    // coordinates, or null, gives -1.
    EXPECT_EQ(1, Call(compound, "IndexOf", {a}).convert_cast<int>());
    EXPECT_EQ(-1, Call(compound, "IndexOf", {pointAt(2)}).convert_cast<int>());
    EXPECT_EQ(-1, Call(compound, "IndexOf", {nullptr}).convert_cast<int>());
    for (int index : {-1, 2})
    {
        SCOPED_TRACE(index);
        EXPECT_TRUE(Call(compound, "GetPart", {index}).is_null());
    }
    EXPECT_EQ(3, Added().geometries) << "views add no engine geometry";
}

// Replaced and removed parts are deleted by the compound; objects the page kept of them show
// nothing afterwards.
TEST_F(VXGeoCompoundTest, InsertSetAndRemoveHandPartsOverOnce)
{
    auto compound = boost::make_shared<VXGeoCompound>();
    auto b = pointAt(2);
    Call(compound, "AddPart", {b});
    // Inserting at 0 shifts b to index 1; inserting at 2, equal to the part count, appends.
    EXPECT_TRUE(Call(compound, "InsertPart", {0, pointAt(1)}).convert_cast<bool>());
    EXPECT_TRUE(Call(compound, "InsertPart", {2, pointAt(3)}).convert_cast<bool>());
    EXPECT_FALSE(Call(compound, "InsertPart", {4, pointAt(4)}).convert_cast<bool>());
    // Four: the compound and its three parts; the refused point was a temporary and no longer
    // counts.
    EXPECT_EQ(4, Added().geometries);

    auto replacement = pointAt(20);
    // The replacement takes index 1 from b, and the compound deletes b.
    EXPECT_TRUE(Call(compound, "SetPart", {1, replacement}).convert_cast<bool>());
    EXPECT_FALSE(Owns(replacement));
    EXPECT_EQ(0, HandleOf(b)) << "the replaced part went";
    EXPECT_EQ(20.0, partX(compound, 1));
    // Index 3 equals the part count, which SetPart refuses though InsertPart accepts it.
    EXPECT_FALSE(Call(compound, "SetPart", {3, pointAt(4)}).convert_cast<bool>());

    EXPECT_TRUE(Call(compound, "RemovePart", {0}).convert_cast<bool>());
    EXPECT_FALSE(Call(compound, "RemovePart", {2}).convert_cast<bool>());
    EXPECT_EQ(2, partCount(compound));
    // Three: the compound and its two remaining parts, so the removed part was deleted.
    EXPECT_EQ(3, Added().geometries);
}

TEST_F(VXGeoCompoundTest, BoundsFollowPartsMovedThroughTheirViews)
{
    auto compound = boost::make_shared<VXGeoCompound>();
    auto part = pointAt(1, 1);
    Call(compound, "AddPart", {part});
    Call(compound, "AddPart", {pointAt(3, 2)});
    auto bounds = Get(compound, "Bounds").convert_cast<boost::shared_ptr<VXRectangle2D>>();
    // Points (1, 1) and (3, 2) give left 1, top 2, right 3, bottom 1.
    EXPECT_EQ(PLTX::PltxRect2D(1, 2, 3, 1), bounds->GetValue());
    // The part moves through its own view to (-4, 1), and bounds read afresh follow it.
    Call(part, "Offset", {-5.0, 0.0});
    bounds = Get(compound, "Bounds").convert_cast<boost::shared_ptr<VXRectangle2D>>();
    EXPECT_EQ(PLTX::PltxRect2D(-4, 2, 3, 1), bounds->GetValue());
}

// A compound's box and position are those of its parts taken together; a written position
// moves every part.
TEST_F(VXGeoCompoundTest, BoxAndPositionAreThoseOfThePartsTogether)
{
    using Box = boost::shared_ptr<VXBoundingBox>;
    using Point = boost::shared_ptr<VXPoint3D>;
    const auto coordinates = [](const Point& point)
    {
        return PLTX::PltxPoint3D(Get(point, "X").convert_cast<double>(),
                                 Get(point, "Y").convert_cast<double>(),
                                 Get(point, "Z").convert_cast<double>());
    };
    auto compound = boost::make_shared<VXGeoCompound>();
    const Box none = Get(compound, "BoundingBox").convert_cast<Box>();
    ASSERT_TRUE(none);
    EXPECT_TRUE(Get(none, "IsEmpty").convert_cast<bool>());
    EXPECT_EQ(PLTX::PltxPoint3D(0, 0, 0),
              coordinates(Get(compound, "Position").convert_cast<Point>()));
    // Records are cleared so that only what the following set writes is checked.
    QZR::QZLogFile::GetInstance()->ClearRecords();
    Set(compound, "Position", Point3D(5, 5, 5));
    EXPECT_TRUE(LogHolds("Position:")) << "nothing to move";

    auto low = pointAt(1, 1);
    Set(low, "Z", 1.0);
    auto high = pointAt(3, 5);
    Set(high, "Z", -1.0);
    Call(compound, "AddPart", {low});
    Call(compound, "AddPart", {high});
    const Box box = Get(compound, "BoundingBox").convert_cast<Box>();
    ASSERT_TRUE(box);
    EXPECT_EQ(QZR::QZBoundingBox(QZR::QZVector3d(1, 1, -1), QZR::QZVector3d(3, 5, 1)),
              box->GetValue());
    // The position is the box centre: ((1+3)/2, (1+5)/2, (-1+1)/2) = (2, 3, 0).
    EXPECT_EQ(PLTX::PltxPoint3D(2, 3, 0),
              coordinates(Get(compound, "Position").convert_cast<Point>()));

    // Moving the centre from (2, 3, 0) to (12, 13, 10) shifts every part by (10, 10, 10): low's X
    // goes from 1 to 11, and high's Z from -1 to 9.
    Set(compound, "Position", Point3D(12, 13, 10));
    EXPECT_EQ(PLTX::PltxPoint3D(12, 13, 10),
              coordinates(Get(compound, "Position").convert_cast<Point>()));
    EXPECT_EQ(11.0, Get(low, "X").convert_cast<double>());
    EXPECT_EQ(9.0, Get(high, "Z").convert_cast<double>());
    auto bounds = Get(compound, "Bounds").convert_cast<boost::shared_ptr<VXRectangle2D>>();
    // The parts now sit at (11, 11) and (13, 15), which give left 11, top 15, right 13, bottom 11.
    EXPECT_EQ(PLTX::PltxRect2D(11, 15, 13, 11), bounds->GetValue());
}

// A clone copies every part; Adjust lets nested compounds give up their parts.
TEST_F(VXGeoCompoundTest, CloneCopiesThePartsAndAdjustFlattens)
{
    auto compound = boost::make_shared<VXGeoCompound>();
    auto nested = boost::make_shared<VXGeoCompound>();
    Call(nested, "AddPart", {pointAt(1)});
    auto cleared = pointAt(2);
    // The emptied point still counts as a part of nested.
    Call(cleared, "SetEmpty");
    Call(nested, "AddPart", {cleared});
    Call(compound, "AddPart", {nested});
    Call(compound, "AddPart", {pointAt(3)});

    auto clone = Call(compound, "Clone").convert_cast<boost::shared_ptr<VXGeoCompound>>();
    ASSERT_TRUE(clone);
    // Ten: five made here (compound, nested, three points) and five copies in the clone.
    EXPECT_EQ(10, Added().geometries);
    EXPECT_EQ(2, partCount(clone));
    // The clone holds copies, so the original nested compound is not among its parts.
    EXPECT_EQ(-1, Call(clone, "IndexOf", {nested}).convert_cast<int>());

    // Flattening puts nested's two parts in its place and deletes nested, leaving the point at 1,
    // cleared, and the point at 3.
    Call(compound, "Adjust", {false});
    EXPECT_EQ(3, partCount(compound));
    EXPECT_EQ(0, HandleOf(nested)) << "the nested compound gave up its parts and went";
    EXPECT_EQ(1, Call(compound, "IndexOf", {cleared}).convert_cast<int>());
    // With true, empty parts are also dropped, so cleared goes and the point at 3 moves to index
    // 1.
    Call(compound, "Adjust", {true});
    EXPECT_EQ(2, partCount(compound));
    EXPECT_EQ(3.0, partX(compound, 1));
}

// A placemark can be a part, and a compound can be a placemark's geometry.
TEST_F(VXGeoCompoundTest, CompoundsAndPlacemarksNest)
{
    auto compound = boost::make_shared<VXGeoCompound>();
    auto placemark = boost::make_shared<VXGeoPlacemark>();
    Set(placemark, "Geometry", pointAt(4));
    Call(compound, "AddPart", {placemark});
    auto holder = boost::make_shared<VXGeoPlacemark>();
    // Setting the compound as holder's geometry takes it over, so the page's compound object stops
    // owning it.
    Set(holder, "Geometry", compound);
    EXPECT_FALSE(Owns(compound));
    EXPECT_EQ(-1, Call(compound, "AddPart", {holder}).convert_cast<int>()) << "a cycle";
    auto part = Call(compound, "GetPart", {0}).convert_cast<boost::shared_ptr<VXGeoPlacemark>>();
    ASSERT_TRUE(part);
    // The part read back is a placemark view whose geometry is still the point at X 4.
    EXPECT_EQ(4.0, Get(Get(part, "Geometry").convert_cast<Geometry>(), "X").convert_cast<double>());
}
