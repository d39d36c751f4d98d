#include "SystemSupport.h"

#include <KoRender/QZGlobalGrid.h>
#include <KoRender/QZSightline.h>
#include <KoRender/QZTerrainAccessor.h>
#include <KoRender/QZTerrainManager.h>
#include <KoRender/QZTerrainSnapshot.h>
#include <atomic>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace
{
constexpr double kRadiansPerDegree = 0.017453292519943295;

/// Writes a cache configuration whose 2 x 2 height grid of `height` metres covers the square of
/// degrees from (left, bottom) to (left + 1, bottom + 1); gives its path.
std::string WriteFlatTerrain(const gavrona::testsupport::TemporaryFolder& folder,
                             const std::string& name,
                             double left,
                             double bottom,
                             double height)
{
    const std::filesystem::path path = folder / name;
    std::ofstream(path) << "<GavronaCache><ovl:Bounds><ovl:Left>" << left << "</ovl:Left><ovl:Top>"
                        << bottom + 1 << "</ovl:Top><ovl:Right>" << left + 1
                        << "</ovl:Right><ovl:Bottom>" << bottom
                        << "</ovl:Bottom></ovl:Bounds><ovl:HeightGrid><ovl:Columns>2</ovl:Columns>"
                        << "<ovl:Rows>2</ovl:Rows><ovl:Heights>" << height << ' ' << height << ' '
                        << height << ' ' << height
                        << "</ovl:Heights></ovl:HeightGrid></GavronaCache>";
    return path.string();
}

QZR::QZTerrainAccessor* OpenedAccessor(const std::string& path)
{
    auto* accessor = new QZR::QZTerrainAccessor(1);
    EXPECT_TRUE(accessor->Open(PLTX::PltxUnicodeString().FromStd(path), u"k"));
    return accessor;
}

/// The grid's answer at a place in degrees: the altitude, or -1 for none.
double AltitudeAt(const QZR::QZGlobalGrid& grid, double longitude, double latitude)
{
    double altitude = -1.0;
    grid.GetTerrainAltitude(longitude * kRadiansPerDegree, latitude * kRadiansPerDegree, altitude);
    return altitude;
}

TEST(QZTerrainSnapshotTest, TheFirstOpenedVisibleAccessorThatCoversThePlaceAnswers)
{
    gavrona::testsupport::TemporaryFolder folder;
    ASSERT_TRUE(folder.ok());
    QZR::QZTerrainManager manager;
    QZR::QZGlobalGrid grid;
    grid.SetTerrainManager(&manager);
    // In order: hidden, never opened, elsewhere, here, here again.
    QZR::QZTerrainAccessor* hidden = OpenedAccessor(WriteFlatTerrain(folder, "a", 0, 0, 10));
    hidden->SetVisible(false);
    manager.AppendTerrainAccessor(hidden, 1);
    manager.AppendTerrainAccessor(new QZR::QZTerrainAccessor(1), 1);
    manager.AppendTerrainAccessor(OpenedAccessor(WriteFlatTerrain(folder, "b", 5, 5, 20)), 1);
    QZR::QZTerrainAccessor* here = OpenedAccessor(WriteFlatTerrain(folder, "c", 0, 0, 30));
    manager.AppendTerrainAccessor(here, 1);
    manager.AppendTerrainAccessor(OpenedAccessor(WriteFlatTerrain(folder, "d", 0, 0, 40)), 1);

    const struct
    {
        double longitude;
        double latitude;
        double altitude; // -1: no terrain there
    } places[] = {{0.5, 0.5, 30}, {5.5, 5.5, 20}, {3, 3, -1}};
    const QZR::QZTerrainSnapshot before = grid.TakeTerrainSnapshot();
    here->SetVisible(false);
    for (const auto& place : places)
    {
        SCOPED_TRACE(std::to_string(place.longitude));
        double altitude = -1.0;
        before.GetAltitude(
            place.longitude * kRadiansPerDegree, place.latitude * kRadiansPerDegree, altitude);
        EXPECT_EQ(place.altitude, altitude);
        EXPECT_EQ(place.altitude == -1 ? 0.0 : place.altitude,
                  before.HeightAt(place.longitude, place.latitude));
    }
    // The grid itself sees the accessor hidden since; the snapshot kept what it took.
    EXPECT_EQ(40.0, AltitudeAt(grid, 0.5, 0.5));
    EXPECT_EQ(40.0, grid.TakeTerrainSnapshot().HeightAt(0.5, 0.5));

    // A loaded terrain answers everywhere, before any accessor.
    grid.SetTerrain([](double, double) { return 7.0; });
    EXPECT_EQ(7.0, AltitudeAt(grid, 5.5, 5.5));
    EXPECT_EQ(7.0, grid.TakeTerrainSnapshot().HeightAt(3, 3));
    EXPECT_EQ(0.0, QZR::QZTerrainSnapshot().HeightAt(0.5, 0.5));
}

// Under ThreadSanitizer: a download thread opens the terrain again and again, on one of two
// configurations, and hides and shows it, while sightlines follow their lines over it.
TEST(QZTerrainSnapshotTest, SightlinesSampleOneWholeTerrainWhileAThreadReopensIt)
{
    gavrona::testsupport::TemporaryFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::string low = WriteFlatTerrain(folder, "low", 0, 0, 10);
    const std::string high = WriteFlatTerrain(folder, "high", 0, 0, 30);
    QZR::QZTerrainManager manager;
    QZR::QZGlobalGrid grid;
    grid.SetTerrainManager(&manager);
    QZR::QZTerrainAccessor* accessor = OpenedAccessor(low);
    manager.AppendTerrainAccessor(accessor, 1);
    QZR::QZSightline sightline;
    sightline.SetTerrain(&grid);
    // Between the heights: a line at 20 metres passes over the low terrain and under the high.
    sightline.SetViewerPosition(PLTX::PltxPoint3D(0.2, 0.5, 20));
    sightline.AddTargetPoint(PLTX::PltxPoint3D(0.8, 0.5, 20));

    std::atomic<bool> done{false};
    std::thread download(
        [&]
        {
            for (int i = 0; !done.load(); ++i)
            {
                accessor->Open(PLTX::PltxUnicodeString().FromStd(i % 2 ? low : high), u"k");
                accessor->SetVisible(i % 3 != 0);
            }
        });
    for (int round = 0; round < 200; ++round)
    {
        const QZR::QZTerrainSnapshot snapshot = grid.TakeTerrainSnapshot();
        const double first = snapshot.HeightAt(0.1, 0.1);
        for (double x = 0.1; x < 1.0; x += 0.1)
            ASSERT_EQ(first, snapshot.HeightAt(x, 0.9 - x * 0.5)) << "one terrain per snapshot";
        PLTX::PltxPoint3D barrier;
        PLTX::PltxPoint3D reflection;
        if (!sightline.GetBarrierPointAndReflectionPoint(0, barrier, reflection))
        {
            // Hidden only by the high terrain, over the whole line.
            EXPECT_EQ(30.0, barrier.z);
            EXPECT_NEAR(0.2, barrier.x, 0.01);
        }
    }
    done = true;
    download.join();
}
} // namespace
