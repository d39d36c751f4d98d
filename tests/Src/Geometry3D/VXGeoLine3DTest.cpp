/*
 * Tests the line geometry through its script names. Emptiness is counted over the points of all
 * parts together, and Length is summed over every part in three dimensions. Each case builds a new
 * line from Points lists through AddPart.
 */
#include "Geometry3DTesting.h"

#include <Geometry3D/VXGeoLine3D.h>

using namespace gavrona::testsupport;

TEST(VXGeoLine3D, RegistersTheGeometryNamesThenItsOwn)
{
    ExpectScriptNames(VXGeoLine3D(),
                      Geometry3DNamesAnd({{"Length", kGet},
                                          {"PartCount", kGet},
                                          {"AddPart", kMethod},
                                          {"GetPart", kMethod},
                                          {"IndexOf", kMethod},
                                          {"InsertPart", kMethod},
                                          {"RemovePart", kMethod},
                                          {"setPart", kMethod}}));
}

// A line needs two points in all, whatever its parts.
TEST(VXGeoLine3D, IsEmptyBelowTwoPointsInAll)
{
    // Each case lists the parts to add and whether the line must then be empty; the part count
    // must equal the number of parts added.
    const struct
    {
        const char* what;
        std::vector<boost::shared_ptr<VXPoint3Ds>> parts;
        bool empty;
    } cases[] = {
        {"new", {}, true},
        {"one point", {Points({{1, 1, 1}})}, true},
        {"two points", {Points({{1, 1, 1}, {2, 2, 2}})}, false},
        {"two parts of one point", {Points({{1, 1, 1}}), Points({{2, 2, 2}})}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto line = boost::make_shared<VXGeoLine3D>();
        for (const auto& part : c.parts)
            Call(line, "AddPart", {part});
        EXPECT_EQ(c.empty, Get(line, "IsEmpty").convert_cast<bool>());
        EXPECT_EQ(static_cast<int>(c.parts.size()), Get(line, "PartCount").convert_cast<int>());
    }
}

TEST(VXGeoLine3D, LengthIsTheThreeDLengthOfAllParts)
{
    auto line = boost::make_shared<VXGeoLine3D>();
    EXPECT_EQ(0.0, Get(line, "Length").convert_cast<double>());
    Call(line, "AddPart", {Points({{0, 0, 0}, {2, 3, 6}})});
    Call(line, "AddPart", {Points({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}})});
    // The first part is one segment of length sqrt(4 + 9 + 36) = 7, and the second runs 3 then 4,
    // also 7, so the total is 14.
    EXPECT_EQ(14.0, Get(line, "Length").convert_cast<double>());
}
