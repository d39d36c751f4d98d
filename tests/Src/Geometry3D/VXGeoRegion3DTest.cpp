/*
 * Checks the region's script names, when it counts as empty, and how its perimeter and area come
 * from its rings.
 */
#include "Geometry3DTesting.h"

#include <Geometry3D/VXGeoRegion3D.h>

using namespace gavrona::testsupport;

TEST(VXGeoRegion3D, RegistersTheGeometryNamesThenItsOwn)
{
    ExpectScriptNames(VXGeoRegion3D(),
                      Geometry3DNamesAnd({{"Perimeter", kGet},
                                          {"Area", kGet},
                                          {"PartCount", kGet},
                                          {"AddPart", kMethod},
                                          {"GetPart", kMethod},
                                          {"IndexOf", kMethod},
                                          {"InsertPart", kMethod},
                                          {"RemovePart", kMethod},
                                          {"SetPart", kMethod}}));
}

// A region needs three points in all, whatever its rings.
TEST(VXGeoRegion3D, IsEmptyBelowThreePointsInAll)
{
    // Points are counted over all rings together. Two rings of two points and one point make
    // three, so that region is not empty even though neither ring could close alone.
    const struct
    {
        const char* what;
        std::vector<boost::shared_ptr<VXPoint3Ds>> rings;
        bool empty;
    } cases[] = {
        {"new", {}, true},
        {"two points", {Points({{0, 0, 0}, {1, 0, 0}})}, true},
        {"three points", {Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}})}, false},
        {"rings of two and one", {Points({{0, 0, 0}, {1, 0, 0}}), Points({{5, 5, 0}})}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto region = boost::make_shared<VXGeoRegion3D>();
        for (const auto& ring : c.rings)
            Call(region, "AddPart", {ring});
        EXPECT_EQ(c.empty, Get(region, "IsEmpty").convert_cast<bool>());
    }
}

TEST(VXGeoRegion3D, PerimeterClosesTheRingsAndAreaTakesHolesOff)
{
    auto region = boost::make_shared<VXGeoRegion3D>();
    // This right triangle has sides 4 and 3 and a closing side of 5. The perimeter of 12 therefore
    // includes the edge back to the start, and the area is 4 times 3 over 2, which is 6.
    Call(region, "AddPart", {Points({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}})});
    EXPECT_EQ(12.0, Get(region, "Perimeter").convert_cast<double>());
    EXPECT_EQ(6.0, Get(region, "Area").convert_cast<double>());
    // The second ring is a right triangle with legs of 1 and an area of 0.5, lying inside the
    // first. It is taken off as a hole: 6 minus 0.5 gives 5.5.
    Call(region, "AddPart", {Points({{2, 0.5, 0}, {3, 0.5, 0}, {3, 1.5, 0}})});
    EXPECT_EQ(5.5, Get(region, "Area").convert_cast<double>());
}
