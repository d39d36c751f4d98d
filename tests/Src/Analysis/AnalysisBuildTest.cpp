/*
 * Tests that Build returns true for every analysis type. An analysis left with nothing to compute
 * must write exactly one log record starting with "Build: ", containing the expected reason, at
 * level 300; a computable one must write none. Each table case builds its analysis with the
 * fixture's Make, Set and Call helpers. The log is cleared after setup, so only records written by
 * Build are checked.
 */
#include "AnalysisFixture.h"

#include <Analysis/VXContourMap.h>
#include <Analysis/VXProfile.h>
#include <Analysis/VXShadowQuery.h>
#include <Analysis/VXSightline.h>
#include <Analysis/VXSkyline.h>
#include <Analysis/VXSlopeMap.h>
#include <Analysis/VXViewShed3D.h>
#include <Geometry/VXRectangle2D.h>
#include <KoToolkit/QZLogFile.h>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace
{
using namespace gavrona::testsupport;
using AnalysisBuildTest = AnalysisFixture;

// Non-finite coordinates are used to make a position that is "no place".
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The texts of the records "Build" wrote since the log was last cleared.
std::vector<std::string> BuildRecords()
{
    std::vector<std::string> texts;
    for (const auto& record : QZR::QZLogFile::GetInstance()->GetRecords())
    {
        // rfind with position 0 only matches at the start, so this is a prefix test for "Build: ".
        if (record.text.rfind("Build: ", 0) == 0)
            texts.push_back(record.text);
    }
    return texts;
}

// An analysis with nothing to compute is still built (true) and leaves exactly one warning
// saying why; one with something to compute leaves none.
TEST_F(AnalysisBuildTest, BuildingWithNothingToComputeWarnsOnceWithTheReason)
{
    // Each call makes a new rectangle, so no two cases share an area object.
    const auto area = []
    { return boost::make_shared<VXRectangle2D>(PLTX::PltxRect2D(0, 1, 1, 0)); };
    const struct
    {
        const char* analysis;
        std::function<FB::JSAPIPtr()> make;
        // The expected text is searched for as a substring of the record, not compared in full.
        const char* warning; // null: no record
    } cases[] = {
        {"sightline without targets",
         [&] { return Make<VXSightline>(); },
         "the sightline has no target point; no sight is computed"},
        {"sightline viewing from no place",
         [&]
         {
             auto a = Make<VXSightline>();
             // The target is present, so the NaN viewer is the only reason reported, not a missing
             // target.
             Set(a, "ViewerPosition", Point(kNaN, 0, 2));
             Call(a, "AddTargetPoint", {Point(0.01, 0, 2)});
             return a;
         },
         "the sightline's viewer position is no place"},
        {"sightline with a target",
         [&]
         {
             auto a = Make<VXSightline>();
             // A single target is enough for the sightline to compute.
             Call(a, "AddTargetPoint", {Point(0.01, 0, 2)});
             return a;
         },
         nullptr},
        {"viewshed as made", [&] { return Make<VXViewShed3D>(); }, nullptr},
        {"viewshed of distance 0",
         [&]
         {
             auto a = Make<VXViewShed3D>();
             // A distance of exactly 0 fails the "above 0" rule, just as a negative one would.
             Set(a, "Distance", 0.0);
             return a;
         },
         "the viewshed's distance is not above 0"},
        {"viewshed without a horizontal field of view",
         [&]
         {
             auto a = Make<VXViewShed3D>();
             Set(a, "HorizontalFov", 0.0);
             return a;
         },
         "the viewshed's field of view is not above 0"},
        {"skyline as made", [&] { return Make<VXSkyline>(); }, nullptr},
        {"skyline viewing from no place",
         [&]
         {
             auto a = Make<VXSkyline>();
             // Infinity in y counts as "no place" just as NaN does.
             Set(a, "ViewerPosition", Point(0, kInfinity, 2));
             return a;
         },
         "the skyline's viewer position is no place; no skyline is traced"},
        {"profile as made",
         [&] { return Make<VXProfile>(); },
         "the profile's start and end point are one place; no profile is computed"},
        {"profile across the square",
         [&]
         {
             auto a = Make<VXProfile>();
             // Start and end differ by 0.01 in x, so unlike the default profile they are not one
             // place.
             Set(a, "StartPoint", Point(0.005, 0.01, 0));
             Set(a, "EndPoint", Point(0.015, 0.01, 0));
             return a;
         },
         nullptr},
        {"profile from no place",
         [&]
         {
             auto a = Make<VXProfile>();
             // The start is NaN while the end is valid, so the "no place" warning is expected
             // rather than the "one place" warning.
             Set(a, "StartPoint", Point(kNaN, 0.01, 0));
             Set(a, "EndPoint", Point(0.015, 0.01, 0));
             return a;
         },
         "the profile's start or end point is no place"},
        {"contour map without a coverage area",
         [&] { return Make<VXContourMap>(); },
         "the contour map has no coverage area; nothing is drawn"},
        {"contour map over an area",
         [&]
         {
             auto a = Make<VXContourMap>();
             // A coverage area alone, with every other setting at its default, is enough to draw.
             Set(a, "CoverageArea", area());
             return a;
         },
         nullptr},
        {"contour map with interval 0",
         [&]
         {
             auto a = Make<VXContourMap>();
             Set(a, "CoverageArea", area());
             // The area is set, so the zero interval is the only reason left.
             Set(a, "Interval", 0.0);
             return a;
         },
         "the contour interval is not above 0"},
        {"contour map showing 100 to 50 metres",
         [&]
         {
             auto a = Make<VXContourMap>();
             Set(a, "CoverageArea", area());
             // The lowest altitude, 100, is above the highest, 50, so the range is inverted.
             Set(a, "MinVisibleAltitude", 100.0);
             Set(a, "MaxVisibleAltitude", 50.0);
             return a;
         },
         "the contour map's lowest altitude shown is above its highest"},
        {"slope map without a coverage area",
         [&] { return Make<VXSlopeMap>(); },
         "the slope map has no coverage area; nothing is drawn"},
        {"slope map over an area",
         [&]
         {
             auto a = Make<VXSlopeMap>();
             Set(a, "CoverageArea", area());
             return a;
         },
         nullptr},
        {"slope map showing 60 to 30 degrees",
         [&]
         {
             auto a = Make<VXSlopeMap>();
             Set(a, "CoverageArea", area());
             // The smallest slope, 60, is above the largest, 30, so the range is inverted.
             Set(a, "MinVisibleSlope", 60.0);
             Set(a, "MaxVisibleSlope", 30.0);
             return a;
         },
         "the slope map's smallest slope shown is above its largest"},
        {"shadow query without a query area",
         [&] { return Make<VXShadowQuery>(); },
         "the shadow query has no query area; nothing is computed"},
        {"shadow query over a region",
         [&]
         {
             auto a = Make<VXShadowQuery>();
             Set(a, "QueryRegion", Region(0, 0.02, 0.02, 0));
             return a;
         },
         nullptr},
        {"shadow query of spacing 0",
         [&]
         {
             auto a = Make<VXShadowQuery>();
             Set(a, "QueryRegion", Region(0, 0.02, 0.02, 0));
             // A valid region is set, so the zero spacing is the reason reported.
             Set(a, "Spacing", 0.0);
             return a;
         },
         "the shadow query's spacing is not above 0"},
        {"shadow query ending before it starts",
         [&]
         {
             auto a = Make<VXShadowQuery>();
             Set(a, "QueryRegion", Region(0, 0.02, 0.02, 0));
             Set(a, "StartTime", 45371.5);
             // The end is 0.25 below the start.
             Set(a, "EndTime", 45371.25);
             return a;
         },
         "the shadow query ends before it starts"},
    };
    for (const auto& c : cases)
    {
        // Names the failing case in any failure message from this loop pass.
        SCOPED_TRACE(c.analysis);
        const FB::JSAPIPtr analysis = c.make();
        // Cleared after setup, so records written while making and setting the analysis are not
        // counted.
        QZR::QZLogFile::GetInstance()->ClearRecords();
        // Build must return true even in the cases that warn.
        EXPECT_TRUE(Call(analysis, "Build").convert_cast<bool>());
        const std::vector<std::string> records = BuildRecords();
        if (!c.warning)
        {
            // The message, and with it front(), is evaluated only when the check fails, so the
            // list is not empty then.
            EXPECT_TRUE(records.empty()) << records.front();
            continue;
        }
        // ASSERT ends the whole test on a wrong count, so records[0] below is always present.
        ASSERT_EQ(1u, records.size());
        EXPECT_NE(std::string::npos, records[0].find(c.warning)) << records[0];
        // Reads the last record of the whole log, not of the filtered list.
        EXPECT_EQ(300, QZR::QZLogFile::GetInstance()->GetRecords().back().level);
    }
}
} // namespace
