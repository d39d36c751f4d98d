/*
 * Tests the placemark geometry, which holds one inner geometry and one name style and shows each
 * through a wrapper that the page can read and write. The tests follow ownership through Owns and
 * HandleOf and count live engine objects with Added. Setting a geometry hands the given object's
 * engine geometry to the placemark and turns the given object into its view. Reading gives back
 * the same view each time, and refused or repeated writes change nothing. Further tests replace
 * the engine placemark under the wrapper, and look through nested placemarks for emptiness and
 * cloning.
 */
#include "Geometry3DTesting.h"

#include <Factory/VXObjectManager.h>
#include <Geometry3D/VXGeoCompound.h>
#include <Geometry3D/VXGeoLine3D.h>
#include <Geometry3D/VXGeoPlacemark.h>
#include <Geometry3D/VXGeoPoint3D.h>
#include <KoGeometry/QZGeoText.h>
#include <KoGeometry3D/QZGeoPlacemark.h>
#include <KoGeometry3D/QZGeoPoint3D.h>
#include <Styles/VXTextStyle.h>

using namespace gavrona::testsupport;

namespace
{
using Geometry = boost::shared_ptr<VXGeometry>;
using TextStyle = boost::shared_ptr<VXTextStyle>;

// A point wrapper with X set; its other coordinates keep their defaults.
boost::shared_ptr<VXGeoPoint3D> pointAt(double x)
{
    auto point = boost::make_shared<VXGeoPoint3D>();
    Set(point, "X", x);
    return point;
}

Geometry geometryOf(const boost::shared_ptr<VXGeoPlacemark>& placemark)
{
    return Get(placemark, "Geometry").convert_cast<Geometry>();
}

// Gives these tests the set-up and tear-down of NoEngineLeakTest.
class VXGeoPlacemarkTest : public NoEngineLeakTest
{
};
} // namespace

TEST(VXGeoPlacemark, RegistersTheGeometryNamesThenItsOwn)
{
    ExpectScriptNames(
        VXGeoPlacemark(),
        Geometry3DNamesAnd({{"Geometry", kGetSet}, {"Name", kGetSet}, {"NameStyle", kGetSet}}));
}

TEST_F(VXGeoPlacemarkTest, ANewPlacemarkHasNoGeometryAndIsEmpty)
{
    auto placemark = boost::make_shared<VXGeoPlacemark>();
    // Without an inner geometry, Geometry reads as null, and the placemark is empty and not valid.
    EXPECT_TRUE(Get(placemark, "Geometry").is_null());
    EXPECT_TRUE(Get(placemark, "IsEmpty").convert_cast<bool>());
    EXPECT_FALSE(Get(placemark, "IsValid").convert_cast<bool>());
    EXPECT_EQ("", Get(placemark, "Name").convert_cast<std::string>());
    Set(placemark, "Name", std::string("Café Øst"));
    EXPECT_EQ("Café Øst", Get(placemark, "Name").convert_cast<std::string>());
}

// A geometry object given to the placemark is taken over and becomes its one view.
TEST_F(VXGeoPlacemarkTest, SettingGeometryTakesTheObjectOver)
{
    auto placemark = boost::make_shared<VXGeoPlacemark>();
    auto point = pointAt(4);
    Set(placemark, "Geometry", point);
    // After the write, the placemark gives back the very object that was set.
    EXPECT_EQ(Geometry(point), geometryOf(placemark));
    EXPECT_FALSE(Owns(point));
    EXPECT_FALSE(Get(placemark, "IsEmpty").convert_cast<bool>());
    // Two geometries are counted: the placemark and the point it now holds.
    EXPECT_EQ(2, Added().geometries);

    // The view keeps the placemark alive; the placemark takes its geometry with it.
    placemark.reset();
    // Dropping the placemark's handle leaves the count at 2, because the point view keeps the
    // placemark alive and the point can still be read and moved.
    EXPECT_EQ(2, Added().geometries);
    EXPECT_EQ(4.0, Get(point, "X").convert_cast<double>());
    Call(point, "Offset", {1.0, 0.0});
    // Releasing the view last lets both objects go, so the count falls to zero.
    point.reset();
    EXPECT_EQ(0, Added().geometries);
}

TEST_F(VXGeoPlacemarkTest, ReadingGeometryWrapsTheInnerGeometryOnce)
{
    auto placemark = boost::make_shared<VXGeoPlacemark>();
    Set(placemark, "Geometry", pointAt(7));
    // The view is a point wrapper and the same object on every read, so the wrapper is kept
    // between reads.
    const Geometry view = geometryOf(placemark);
    ASSERT_TRUE(boost::dynamic_pointer_cast<VXGeoPoint3D>(view));
    EXPECT_EQ(view, geometryOf(placemark));
    EXPECT_FALSE(Owns(view));
    // Asking the view to release itself does not give the view ownership.
    Call(view, "SetAutoRelease", {true});
    EXPECT_FALSE(Owns(view)) << "the placemark keeps owning its geometry";
    EXPECT_EQ(7.0, Get(view, "X").convert_cast<double>());

    // An inner geometry of a class without wrapper gives null and is not cached.
    auto plain = boost::make_shared<VXGeoPlacemark>();
    // Puts an engine text geometry straight into the engine placemark, past the wrapper's setter.
    // The placemark is then not empty, even though its Geometry reads as null.
    static_cast<QZR::QZGeoPlacemark*>(plain->GetQZGeometry())->SetGeometry(new QZR::QZGeoText());
    EXPECT_TRUE(Get(plain, "Geometry").is_null());
    EXPECT_FALSE(Get(plain, "IsEmpty").convert_cast<bool>());
}

// Only an owning object can be given; a placemark never ends up holding itself.
TEST_F(VXGeoPlacemarkTest, SettingGeometryRefusesWhatItCannotTake)
{
    auto placemark = boost::make_shared<VXGeoPlacemark>();
    auto point = pointAt(1);
    Set(placemark, "Geometry", point);
    auto other = boost::make_shared<VXGeoPlacemark>();
    Set(other, "Geometry", pointAt(2));
    auto outer = boost::make_shared<VXGeoPlacemark>();
    Set(outer, "Geometry", placemark); // `placemark` is a view inside `outer` from now on

    auto emptied = pointAt(3);
    // Handle 0 leaves this point wrapper without an engine geometry.
    Call(emptied, "SetQZGeoObject", {0});
    // Each row would take a geometry that some placemark already holds, make the placemark contain
    // itself directly or through outer, or give no engine geometry at all.
    const struct
    {
        const char* what;
        FB::variant given;
    } refused[] = {
        {"a view of another placemark", geometryOf(other)},
        {"its own view", geometryOf(placemark)},
        {"itself", placemark},
        {"a placemark holding it", outer},
        {"no engine geometry", emptied},
        {"null", nullptr},
    };
    for (const auto& r : refused)
    {
        SCOPED_TRACE(r.what);
        Set(placemark, "Geometry", r.given);
        // After each refusal, the first point is still the geometry and still sits at X 1.
        EXPECT_EQ(Geometry(point), geometryOf(placemark));
        EXPECT_EQ(1.0, Get(point, "X").convert_cast<double>());
    }
    // The refused write of outer leaves outer owning its engine placemark.
    EXPECT_TRUE(Owns(outer));
}

// The previous inner geometry goes; an object of it that the page kept shows nothing.
TEST_F(VXGeoPlacemarkTest, SettingGeometryAgainReplacesTheInnerGeometry)
{
    auto placemark = boost::make_shared<VXGeoPlacemark>();
    auto first = pointAt(1);
    Set(placemark, "Geometry", first);
    auto line = boost::make_shared<VXGeoLine3D>();
    // A line from (0,0,0) to (3,4,0) has length 5, which is checked through the view below.
    Call(line, "AddPart", {Points({{0, 0, 0}, {3, 4, 0}})});
    Set(placemark, "Geometry", line);
    EXPECT_EQ(Geometry(line), geometryOf(placemark));
    // The first point's wrapper is cut off from the engine: its handle is 0 and X reads as 0.
    EXPECT_EQ(0, HandleOf(first));
    EXPECT_EQ(0.0, Get(first, "X").convert_cast<double>());
    // Only the placemark and the line are left, so the replaced point was freed.
    EXPECT_EQ(2, Added().geometries);
    EXPECT_EQ(5.0, Get(geometryOf(placemark), "Length").convert_cast<double>());
}

TEST_F(VXGeoPlacemarkTest, NameStyleIsOneViewAndTakesOnlyOwningStyles)
{
    auto placemark = boost::make_shared<VXGeoPlacemark>();
    // The name style exists from the start and reads as the same non-owning view every time.
    const TextStyle view = Get(placemark, "NameStyle").convert_cast<TextStyle>();
    ASSERT_TRUE(view);
    EXPECT_EQ(view, Get(placemark, "NameStyle").convert_cast<TextStyle>());
    EXPECT_FALSE(Owns(view));

    auto style = boost::make_shared<VXTextStyle>();
    Set(style, "Bold", true);
    // As with the geometry, the given style is taken over and becomes the view.
    Set(placemark, "NameStyle", style);
    EXPECT_FALSE(Owns(style));
    EXPECT_EQ(style, Get(placemark, "NameStyle").convert_cast<TextStyle>());
    EXPECT_TRUE(Get(view, "Bold").convert_cast<bool>()) << "one name style, two views";
    // Setting the same style again must keep its engine object, so its handle stays the same.
    const int handle = HandleOf(style);
    Set(placemark, "NameStyle", style);
    EXPECT_EQ(handle, HandleOf(style)) << "the second write changes nothing";

    auto other = boost::make_shared<VXGeoPlacemark>();
    // A style viewed from another placemark and a null style are both refused, and the placemark
    // keeps its style.
    Set(placemark, "NameStyle", Get(other, "NameStyle"));
    Set(placemark, "NameStyle", nullptr);
    EXPECT_EQ(style, Get(placemark, "NameStyle").convert_cast<TextStyle>());
    EXPECT_EQ(2, Added().textStyles) << "the placemarks' own two name styles only";
}

// A replaced engine placemark: the geometry view is let go, the name style view follows.
TEST_F(VXGeoPlacemarkTest, ReplacingTheEnginePlacemarkRefreshesItsViews)
{
    auto placemark = boost::make_shared<VXGeoPlacemark>();
    Set(placemark, "Geometry", pointAt(1));
    const Geometry oldView = geometryOf(placemark);
    const TextStyle nameStyle = Get(placemark, "NameStyle").convert_cast<TextStyle>();

    auto other = boost::make_shared<VXGeoPlacemark>();
    Set(other, "Geometry", pointAt(2));
    Set(Get(other, "NameStyle").convert_cast<TextStyle>(), "Italic", true);
    // other stops owning its engine placemark before that placemark is handed by its handle to the
    // first wrapper.
    Call(other, "SetAutoRelease", {false});
    Call(placemark, "SetQZGeoObject", {HandleOf(other)});

    // A new geometry view replaces the old one and reads the other placemark's point at X 2. The
    // old view's handle becomes 0.
    EXPECT_NE(oldView, geometryOf(placemark));
    EXPECT_EQ(2.0, Get(geometryOf(placemark), "X").convert_cast<double>());
    EXPECT_EQ(0, HandleOf(oldView)) << "the old placemark went with its geometry";
    // The same name style view now shows the italic style of the new engine placemark.
    EXPECT_TRUE(Get(nameStyle, "Italic").convert_cast<bool>());

    // Setting no engine placemark leaves no geometry and cuts the name style view off from the
    // engine.
    Call(placemark, "SetQZGeoObject", {0});
    EXPECT_TRUE(Get(placemark, "Geometry").is_null());
    EXPECT_EQ(0, HandleOf(nameStyle));
}

TEST_F(VXGeoPlacemarkTest, IsEmptyLooksThroughInnerPlacemarks)
{
    auto outer = boost::make_shared<VXGeoPlacemark>();
    auto inner = boost::make_shared<VXGeoPlacemark>();
    // The inner placemark becomes a view into outer.
    Set(outer, "Geometry", inner);
    EXPECT_TRUE(Get(outer, "IsEmpty").convert_cast<bool>()) << "no innermost geometry";
    Set(inner, "Geometry", pointAt(5)); // through the view: the geometry lands in `outer`
    EXPECT_FALSE(Get(outer, "IsEmpty").convert_cast<bool>());

    auto clone = Call(outer, "Clone").convert_cast<boost::shared_ptr<VXGeoPlacemark>>();
    ASSERT_TRUE(clone);
    // Six geometries are counted: outer, inner and the point, plus their three copies in the
    // clone.
    EXPECT_EQ(6, Added().geometries) << "the clone copied both levels";
    auto cloneInner = geometryOf(clone);
    // The clone's inner placemark is a different engine object, yet it still holds a point at X 5.
    EXPECT_NE(HandleOf(inner), HandleOf(cloneInner));
    EXPECT_EQ(5.0,
              Get(geometryOf(boost::dynamic_pointer_cast<VXGeoPlacemark>(cloneInner)), "X")
                  .convert_cast<double>());
}
