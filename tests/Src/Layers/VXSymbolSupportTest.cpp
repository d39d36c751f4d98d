/*
 * Checks how symbols for geometries added to the 3D tracking layer are fetched from a local map
 * server and applied. 3D line symbols become sections with strokes and materials, ribbon and fill
 * symbols set images and effects, and marker packages load models. The fixture starts the server
 * and gives each test a temporary cache root. It clears the model, instanced-line and material
 * managers so no symbol survives from an earlier test, and serves the libraries under symbols/.
 * Each Add helper builds one geometry carrying one style number, adds it through the layer's
 * script name, and returns its position.
 */
#include "SceneFixture.h"
#include "ScopedMapServer.h"
#include "TemporaryCacheRoot.h"
#include "ZipArchives.h"

#include <Geometry3D/VXGeoLine3D.h>
#include <Geometry3D/VXGeoPoint3D.h>
#include <Geometry3D/VXGeoRegion3D.h>
#include <KoGeometry3D/QZGeoLine3D.h>
#include <KoGeometry3D/QZGeoRegion3D.h>
#include <KoScene/QZRenderFeature.h>
#include <KoScene/QZScene3D.h>
#include <KoScene/QZTrackingLayer3D.h>
#include <KoSymbol/QZFillSymbolLib.h>
#include <KoSymbol/QZInstanceSymLineManager.h>
#include <KoSymbol/QZModelManager.h>
#include <KoToolkit/QZStyle.h>
#include <Layers/VXSymbolSupport.h>
#include <Layers/VXTrackingLayer3D.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;
using namespace gavrona::testsupport;
using GeometryPtr = boost::shared_ptr<VXGeometry>;

// A line library: symbol 12 a 3D line symbol drawing marker 7 (origin 0x0201, one stroke of type
// 4 through 0x0302), symbol 13 a ribbon trail.
const char* kLineLibrary = R"(<LineSymbolLib>
  <LineSymbol id="12" type="3"><LineBase code="7"/><LineBase code="8"/></LineSymbol>
  <LineSymbol id="13" type="6"><LineBase code="0" trail="arrows" images="a.png;b.png"/></LineSymbol>
  <Marker id="7" origin="513"><Stroke type="4" tilingU="2" tilingV="3" points="770"/></Marker>
  <Marker id="8" origin="0" marker3D="true"/>
</LineSymbolLib>)";
// The material served for marker 7 of line symbol 12. The first test expects its texture path,
// road.png, on that marker's stroke.
const char* kMaterial = R"(<Material><Texture path="road.png"/></Material>)";
// Fill symbol 5 is a material fill named lake with two images. The region test expects two fill
// images, the water effect, the icon name lake, and a material script of that name.
const char* kFillLibrary = R"(<FillSymbolLib>
  <FillSymbol id="5"><FillBase><MaterialFill name="lake" type="1" images="w1.png;w2.png"/></FillBase></FillSymbol>
</FillSymbolLib>)";

class VXSymbolSupportTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        ASSERT_TRUE(m_server.started());
        m_cacheRoot = std::make_unique<TemporaryCacheRoot>();
        QZR::QZModelManager::GetSingleton().Clear();
        QZR::QZInstanceSymLineManager::GetSingleton().Clear();
        QZR::QZMaterialScriptManager::GetSingleton().Clear();
        // The same line library is served for 12, 13 and 99. It holds no symbol 99, so the lookup
        // for 99 finds nothing.
        m_server.writeFile("symbols/line3d/items/12", kLineLibrary);
        m_server.writeFile("symbols/line3d/items/13", kLineLibrary);
        m_server.writeFile("symbols/line3d/items/99", kLineLibrary);
        m_server.writeFile("symbols/line3d/innerlib/materials/7_0", kMaterial);
        m_server.writeFile("symbols/fill3d/items/5", kFillLibrary);
        // Marker 9 is served as a zip archive holding 9/9.ggm.
        m_server.writeFile("symbols/marker3d/items/9", zipBytes({{"9/9.ggm", "model bytes"}}));
        m_layer = Part<VXTrackingLayer3D>("TrackingLayer3D");
        // The scene's "Open" hands its server address on, whether the scene opens or not.
        Call(m_scene, "Open", {m_server.baseUrl(), "no such scene"});
        // The request log is cleared only after the scene's Open, so request counts cover the
        // test's own adds alone.
        m_server.server().clearRequests();
    }

    void TearDown() override
    {
        // The layer and the cache root go before the scene fixture's own teardown, layer first.
        m_layer.reset();
        m_cacheRoot.reset();
        SceneFixture::TearDown();
    }

    // Counts requests whose path starts with /symbols/. Because rfind is given position 0, it can
    // only match at the start.
    size_t SymbolRequests()
    {
        size_t count = 0;
        for (const auto& request : m_server.server().requests())
            count += request.path.rfind("/symbols/", 0) == 0 ? 1 : 0;
        return count;
    }

    // The engine tracking layer's item at that position, cast to a render feature without a check.
    // Tests that depend on the item's kind use dynamic_cast instead.
    QZR::QZRenderFeature* Item(int position) const
    {
        return static_cast<QZR::QZRenderFeature*>(
            m_engineScene->GetTrackingLayer3D()->GetAt(position));
    }

    // A two-point line whose engine style carries the line symbol number.
    int AddLine(int lineStyle)
    {
        auto line = boost::make_shared<VXGeoLine3D>();
        const PLTX::PltxPoint3D points[] = {{0, 0, 0}, {1, 1, 0}};
        static_cast<QZR::QZGeoLine3D*>(line->GetQZGeometry())->AddSub(points, 2);
        line->GetQZGeometry()->GetStyle()->SetLineStyle(lineStyle);
        return Call(m_layer, "Add", {GeometryPtr(line), "line"}).convert_cast<int>();
    }

    int AddPoint(int markerStyle)
    {
        auto point = boost::make_shared<VXGeoPoint3D>();
        point->GetQZGeometry()->GetStyle()->SetMarkerStyle(markerStyle);
        return Call(m_layer, "Add", {GeometryPtr(point), "point"}).convert_cast<int>();
    }

    // The altitude mode matters: a fill symbol is expected to be fetched for a region relative to
    // the ground but not for one clamped to the ground.
    int AddRegion(int fillStyle, QZR::AltitudeMode mode)
    {
        auto region = boost::make_shared<VXGeoRegion3D>();
        const PLTX::PltxPoint3D points[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
        static_cast<QZR::QZGeoRegion3D*>(region->GetQZGeometry())->AddSub(points, 3);
        region->GetQZGeometry()->GetStyle()->SetFillStyle(fillStyle);
        region->GetQZGeometry()->GetStyle()->SetAltitudeMode(mode);
        return Call(m_layer, "Add", {GeometryPtr(region), "region"}).convert_cast<int>();
    }

    // Every file below the cache root but the cache's record and its journal.
    std::vector<fs::path> CachedFiles() const
    {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(m_cacheRoot->root()))
            if (entry.is_regular_file() && !m_cacheRoot->isBookkeeping(entry.path()))
                files.push_back(entry.path());
        return files;
    }

    // Declared first, so the server is destroyed after the cache root and the layer, which
    // TearDown also resets explicitly.
    ScopedMapServer m_server;
    std::unique_ptr<TemporaryCacheRoot> m_cacheRoot;
    boost::shared_ptr<VXTrackingLayer3D> m_layer;
};

TEST_F(VXSymbolSupportTest, ThreeDLineSymbolBuildsSectionsWithStrokesAndMaterials)
{
    // Symbol 12 costs one library request and one material request for its marker 7.
    ASSERT_EQ(0, AddLine(12));
    EXPECT_EQ(1u, m_server.server().requestCount("/symbols/line3d/items/12"));
    EXPECT_EQ(1u, m_server.server().requestCount("/symbols/line3d/innerlib/materials/7_0"));
    QZR::QZRenderFeature* item = Item(0);
    EXPECT_TRUE(item->GetGeoStyle3D()->IsMarker3D());

    // The instanced-line manager keys its parameters by the render item's address printed with %p.
    // The 32-byte buffer holds that text.
    char key[32];
    std::snprintf(key, sizeof key, "%p", static_cast<void*>(item));
    auto& manager = QZR::QZInstanceSymLineManager::GetSingleton();
    QZR::QZInstanceLineSymParam* set = manager.GetLineSymParam(PLTX::PltxUnicodeString(key));
    ASSERT_NE(set, nullptr);
    // Marker 8 is a 3D marker and makes no section.
    ASSERT_EQ(1u, set->GetLineSymbolParam().GetSize());
    const QZR::LineSymbolSectionBaseParam* section = set->GetLineSymbolParam()[0];
    // Origin 513 is 0x0201, and the expected x 1 and y 2 are its low and high bytes.
    EXPECT_EQ(1.0, section->m_origin.x);
    EXPECT_EQ(2.0, section->m_origin.y);
    ASSERT_EQ(1u, section->GetStrokeParams().GetSize());
    const QZR::Line3DSymStrokeParam* stroke = section->GetStrokeParams()[0];
    // The library's stroke type 4 is expected here as kind 0, and tilingU 2 passes through as 2.
    EXPECT_EQ(0, stroke->m_kind);
    EXPECT_EQ(2.0f, stroke->m_tilingU);
    ASSERT_EQ(1u, stroke->m_points.size());
    // The points value 770 is 0x0302, which gives x 2 and y 3 in the same way as the origin.
    EXPECT_EQ(2.0, stroke->m_points[0].x);
    EXPECT_EQ(3.0, stroke->m_points[0].y);
    // The stroke carries the material served for marker 7.
    ASSERT_TRUE(stroke->m_material);
    EXPECT_EQ(PLTX::PltxUnicodeString("road.png"), stroke->m_material->GetTexPath(0));
    // The library folder and the material file are gone.
    EXPECT_TRUE(CachedFiles().empty());
}

TEST_F(VXSymbolSupportTest, RibbonFillAndMarkerSymbolsAreApplied)
{
    // Symbol 13 is a ribbon trail, so the trail name "arrows" and its two images reach the render
    // line.
    ASSERT_EQ(0, AddLine(13));
    auto* line = dynamic_cast<QZR::QZRenderLine3D*>(Item(0));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(PLTX::PltxUnicodeString("arrows"), line->GetRibbonTrail());
    EXPECT_EQ(2u, line->GetSymImageData().size());

    // The fill symbol is fetched once and applied to the region at position 1.
    ASSERT_EQ(1, AddRegion(5, QZR::kRelativeToGround));
    auto* region = dynamic_cast<QZR::QZRenderRegion3D*>(Item(1));
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(1u, m_server.server().requestCount("/symbols/fill3d/items/5"));
    EXPECT_EQ(2u, region->GetFillSymImageData().size());
    EXPECT_TRUE(region->GetIsWaterEffect());
    EXPECT_EQ(PLTX::PltxUnicodeString("lake"), region->GetGeoStyle3D()->GetIconName());
    EXPECT_TRUE(QZR::QZMaterialScriptManager::GetSingleton().IsExists(u"lake"));

    // The marker package is fetched once; the next marker finds the model and is marked 3D.
    ASSERT_EQ(2, AddPoint(9));
    EXPECT_TRUE(QZR::QZModelManager::GetSingleton().HasModel(u"Marker3D/9"));
    // The second Add of marker 9 makes no new request, as the count of 1 shows.
    ASSERT_EQ(3, AddPoint(9));
    EXPECT_EQ(1u, m_server.server().requestCount("/symbols/marker3d/items/9"));
    EXPECT_TRUE(Item(3)->GetGeoStyle3D()->IsMarker3D());
    // Neither the package nor any library file is left in the cache.
    EXPECT_TRUE(CachedFiles().empty());
}

TEST_F(VXSymbolSupportTest, NothingIsFetchedOrChangedWithoutASymbol)
{
    // Style numbers 0, and a region on the ground, make no request.
    ASSERT_EQ(0, AddLine(0));
    ASSERT_EQ(1, AddPoint(0));
    ASSERT_EQ(2, AddRegion(0, QZR::kRelativeToGround));
    // Fill style 5 on a region clamped to the ground makes no request either.
    ASSERT_EQ(3, AddRegion(5, QZR::kClampToGround));
    EXPECT_EQ(0u, SymbolRequests());

    // A library without the symbol changes nothing, and its folder goes.
    ASSERT_EQ(4, AddLine(99));
    auto* line = static_cast<QZR::QZRenderLine3D*>(Item(4));
    EXPECT_FALSE(line->GetGeoStyle3D()->IsMarker3D());
    EXPECT_TRUE(line->GetRibbonTrail().IsEmpty());
    EXPECT_TRUE(CachedFiles().empty());
}

TEST_F(VXSymbolSupportTest, FailedDownloadsAreRetriedAndHostilePackagesTouchNothing)
{
    // The server fails the first request for marker 9 with status 500, once. The next Add asks
    // again and loads the model, two requests in all.
    gavrona::MapServerRule failOnce;
    failOnce.path = "/symbols/marker3d/items/9";
    failOnce.status = 500;
    failOnce.count = 1;
    ASSERT_TRUE(m_server.server().setRule(failOnce));
    ASSERT_EQ(0, AddPoint(9));
    EXPECT_FALSE(QZR::QZModelManager::GetSingleton().HasModel(u"Marker3D/9"));
    ASSERT_EQ(1, AddPoint(9));
    EXPECT_EQ(2u, m_server.server().requestCount("/symbols/marker3d/items/9"));
    EXPECT_TRUE(QZR::QZModelManager::GetSingleton().HasModel(u"Marker3D/9"));

    // A package whose entries would leave its folder is refused whole, logged, and removed.
    const fs::path outside = m_cacheRoot->root() / "evil.txt";
    m_server.writeFile("symbols/marker3d/items/6",
                       zipBytes({{"6/6.ggm", "model"}, {"../../../evil.txt", "x"}}));
    ASSERT_EQ(2, AddPoint(6));
    EXPECT_FALSE(QZR::QZModelManager::GetSingleton().HasModel(u"Marker3D/6"));
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_TRUE(CachedFiles().empty());
    // Later calls retry it.
    ASSERT_EQ(3, AddPoint(6));
    // The refused package is not remembered, so the second Add fetches it again.
    EXPECT_EQ(2u, m_server.server().requestCount("/symbols/marker3d/items/6"));
}

TEST(VXSymbolSupport, PackagesOtherThanGgzAreNotUnpacked)
{
    // No scene fixture is used: the support object gets an address on port 1 and a null scene, and
    // is called directly on a local file.
    TemporaryCacheRoot root;
    const fs::path package = root.root() / "4.GGZ";
    std::ofstream(package) << "not read";
    VXSymbolSupport(PLTX::PltxUnicodeString("http://127.0.0.1:1"), nullptr)
        .LoadMarkerModelFromPackage(PLTX::PltxUnicodeString(package.string().c_str()));
    // With the upper-case extension .GGZ, the file is left in place unread and no model 4 is
    // registered.
    EXPECT_TRUE(fs::exists(package));
    EXPECT_FALSE(QZR::QZModelManager::GetSingleton().HasModel(u"Marker3D/4"));
}

} // namespace
