/*
 * Exercises the scripting wrapper for the scene's global image. Plain properties pass to the
 * engine unchanged, swipe regions are read as copies, and excavation regions and models are handed
 * over to the engine image, which then owns them. Regions are added with a tag, read back by index
 * as non-owning views, found by tag, and removed or cleared; engine live-instance counts show that
 * each geometry is freed exactly when it should be. Out-of-range indexes and a shut-down engine
 * scene must give each call's failure value.
 */
#include "SceneFixture.h"

#include <Geometry/GeometryClasses.h>
#include <Geometry/VXGeometry.h>
#include <Geometry/VXRectangle2D.h>
#include <KoGeometry/QZGeometry.h>
#include <KoGeometry3D/QZGeoModel.h>
#include <KoRender/QZGlobalImage.h>
#include <Scene/VXGlobalImage.h>
#include <gtest/gtest.h>
#include <limits>

namespace
{
using namespace gavrona::testsupport;

TEST(VXGlobalImageNames, RegistersItsScriptNamesInOrder)
{
    // Names are compared together with their kinds in registration order, so reordering the
    // wrapper's registrations fails this test.
    ExpectScriptNames(VXGlobalImage(),
                      {
                          {"Transparency", kGetSet},
                          {"ExcavationRegionCount", kGet},
                          {"SwipeEnabled", kGetSet},
                          {"SwipeRegion", kGetSet},
                          {"Visible", kGetSet},
                          {"AddExcavationRegion", kMethod},
                          {"AddExcavationModel", kMethod},
                          {"ClearExcavationRegions", kMethod},
                          {"GetExcavationRegion", kMethod},
                          {"GetExcavationRegionTag", kMethod},
                          {"IndexOfExcavationRegion", kMethod},
                          {"RemoveExcavationRegion", kMethod},
                          {"SetExcavationRegionTag", kMethod},
                      });
}

// Each test starts with the fixture's scene and the wrapper read from its "GlobalImage" property;
// the ASSERT stops the test before any call on a missing wrapper.
class VXGlobalImageTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        m_image = Part<VXGlobalImage>("GlobalImage");
        ASSERT_TRUE(m_image);
    }

    /// A new region of the page, owning its engine region.
    static boost::shared_ptr<VXGeometry> NewRegion() { return CreateGeometryByType(105); }

    /// A new model of the page, owning its engine model.
    static boost::shared_ptr<VXGeometry> NewModel()
    {
        // The engine model is created here and handed to the wrapper. AddExcavationModel accepts
        // geometries of this kind, while AddExcavationRegion refuses them.
        auto model = boost::make_shared<VXGeometry>();
        model->SetQZGeometry(new QZR::QZGeoModel());
        return model;
    }

    // The count is read through the script property, so every count check takes the same path a
    // page would.
    int Count() { return Get(m_image, "ExcavationRegionCount").convert_cast<int>(); }

    boost::shared_ptr<VXGlobalImage> m_image;
};

TEST_F(VXGlobalImageTest, PropertiesPassUnchangedAndSwipeRegionsAreFreshCopies)
{
    Set(m_image, "Transparency", 0.35);
    EXPECT_EQ(0.35, m_engineScene->GetGlobalImage()->GetTransparency());
    // A wrapper read anew from the scene sees the value, so the state lives in the engine image
    // rather than in one wrapper.
    EXPECT_EQ(0.35, Get(Part<VXGlobalImage>("GlobalImage"), "Transparency").convert_cast<double>());
    Set(m_image, "Visible", false);
    EXPECT_FALSE(m_engineScene->GetGlobalImage()->IsVisible());
    Set(m_image, "SwipeEnabled", true);
    EXPECT_TRUE(Get(m_image, "SwipeEnabled").convert_cast<bool>());

    const PLTX::PltxRect2D box(0.5, 1.0, 1.0, 0.0);
    Set(m_image, "SwipeRegion", boost::make_shared<VXRectangle2D>(box));
    auto region = Get(m_image, "SwipeRegion").convert_cast<boost::shared_ptr<VXRectangle2D>>();
    // Two reads give two distinct objects, so a page cannot alter the engine box by editing what
    // it read.
    EXPECT_NE(region, Get(m_image, "SwipeRegion").convert_cast<boost::shared_ptr<VXRectangle2D>>());
    Set(region, "Left", 0.1);
    // Editing the read copy's left edge leaves the engine box as it was set.
    EXPECT_EQ(box, m_engineScene->GetGlobalImage()->GetScissorBox());
}

TEST_F(VXGlobalImageTest, AddedRegionsAndModelsBelongToTheGlobalImage)
{
    // Live engine geometries are counted before anything is made, so later checks can see two kept
    // alive by the image and both freed at the end.
    const int geometriesBefore = QZR::QZGeometry::GetLiveInstances();
    auto region = NewRegion();
    ASSERT_TRUE(region);
    auto model = NewModel();
    QZR::QZGeometry* engineRegion = region->GetQZGeometry();
    QZR::QZGeometry* engineModel = model->GetQZGeometry();

    // Indexes follow the order of addition: the region lands at 0 and the model at 1.
    EXPECT_EQ(0, Call(m_image, "AddExcavationRegion", {region, "pit"}).convert_cast<int>());
    EXPECT_EQ(1, Call(m_image, "AddExcavationModel", {model, "tunnel"}).convert_cast<int>());
    // Auto-release off means the page's wrappers no longer own their engine geometry, so resetting
    // them below frees nothing.
    EXPECT_FALSE(Call(region, "GetAutoRelease").convert_cast<bool>());
    EXPECT_FALSE(Call(model, "GetAutoRelease").convert_cast<bool>());
    region.reset();
    model.reset();
    EXPECT_EQ(2, Count()) << "dropping the page's objects leaves the regions";
    // Exactly two above the start: neither geometry was freed or copied when the wrappers went.
    EXPECT_EQ(geometriesBefore + 2, QZR::QZGeometry::GetLiveInstances());
    EXPECT_EQ(engineModel, m_engineScene->GetGlobalImage()->GetExcavationRegion(1));

    // A region is shown by new objects that do not own it.
    auto view =
        Call(m_image, "GetExcavationRegion", {0}).convert_cast<boost::shared_ptr<VXGeometry>>();
    auto other =
        Call(m_image, "GetExcavationRegion", {0}).convert_cast<boost::shared_ptr<VXGeometry>>();
    ASSERT_TRUE(view);
    EXPECT_NE(view, other);
    EXPECT_EQ(engineRegion, view->GetQZGeometry());
    EXPECT_EQ(engineRegion, other->GetQZGeometry());
    EXPECT_FALSE(view->GetAutoRelease());
    // The view points at the region's own engine geometry, so it reports the type the region was
    // created with.
    EXPECT_EQ(105, Get(view, "Type").convert_cast<int>());

    // What cannot be handed over is refused: a view (its geometry is the image's already), a
    // geometry of the wrong type, nothing.
    EXPECT_EQ(-1, Call(m_image, "AddExcavationRegion", {view, "again"}).convert_cast<int>());
    // The model slot refuses a region and the region slot refuses a model; each gives -1 and
    // leaves the count unchanged.
    EXPECT_EQ(-1, Call(m_image, "AddExcavationModel", {NewRegion(), "x"}).convert_cast<int>());
    EXPECT_EQ(-1, Call(m_image, "AddExcavationRegion", {NewModel(), "x"}).convert_cast<int>());
    EXPECT_EQ(
        -1, Call(m_image, "AddExcavationRegion", {FB::variant(nullptr), "x"}).convert_cast<int>());
    EXPECT_EQ(2, Count());

    // Tags.
    EXPECT_EQ("tunnel", Call(m_image, "GetExcavationRegionTag", {1}).convert_cast<std::string>());
    // Renaming to a tag with a non-ASCII letter works, the new tag is found at index 1, and the
    // old tag no longer finds anything.
    EXPECT_TRUE(Call(m_image, "SetExcavationRegionTag", {1, "Straße"}).convert_cast<bool>());
    EXPECT_EQ(1, Call(m_image, "IndexOfExcavationRegion", {"Straße"}).convert_cast<int>());
    EXPECT_EQ(-1, Call(m_image, "IndexOfExcavationRegion", {"tunnel"}).convert_cast<int>());

    // Removing deletes the region; the views then show nothing.
    EXPECT_TRUE(Call(m_image, "RemoveExcavationRegion", {0}).convert_cast<bool>());
    EXPECT_EQ(1, Count());
    // The view's engine pointer is cleared rather than left pointing at the deleted geometry, and
    // its Type falls back to 0.
    EXPECT_EQ(nullptr, view->GetQZGeometry());
    EXPECT_EQ(0, Get(view, "Type").convert_cast<int>());
    Call(m_image, "ClearExcavationRegions");
    EXPECT_EQ(0, Count());
    // Back to the starting count, so removing and clearing delete every geometry the image owned.
    EXPECT_EQ(geometriesBefore, QZR::QZGeometry::GetLiveInstances());
}

TEST_F(VXGlobalImageTest, IndexesOutOfRangeGiveTheFailureValue)
{
    Call(m_image, "AddExcavationRegion", {NewRegion(), "pit"});
    // -1 and the int minimum lie below the range, 1 is one past the single region, and 1000 is far
    // beyond it; each must give null, an empty tag, and false for both removing and tagging.
    for (int index : {-1, 1, 1000, std::numeric_limits<int>::min()})
    {
        SCOPED_TRACE(index);
        EXPECT_TRUE(Call(m_image, "GetExcavationRegion", {index}).is_null());
        EXPECT_EQ("", Call(m_image, "GetExcavationRegionTag", {index}).convert_cast<std::string>());
        EXPECT_FALSE(Call(m_image, "RemoveExcavationRegion", {index}).convert_cast<bool>());
        EXPECT_FALSE(Call(m_image, "SetExcavationRegionTag", {index, "x"}).convert_cast<bool>());
    }
    // None of the refused calls touched the one region.
    EXPECT_EQ(1, Count());
}

TEST_F(VXGlobalImageTest, DetachedEveryCallGivesItsFailureValue)
{
    // A region is added before shutdown, so the zero count afterwards comes from detaching and not
    // from an empty image.
    Call(m_image, "AddExcavationRegion", {NewRegion(), "pit"});
    auto region = NewRegion();
    ShutDownEngineScene();

    EXPECT_EQ(0, Count());
    EXPECT_EQ(0.0, Get(m_image, "Transparency").convert_cast<double>());
    EXPECT_FALSE(Get(m_image, "Visible").convert_cast<bool>());
    EXPECT_TRUE(Get(m_image, "SwipeRegion").is_null());
    EXPECT_EQ(-1, Call(m_image, "AddExcavationRegion", {region, "pit"}).convert_cast<int>());
    // The add was refused, so ownership never passed to the image and the page's wrapper still
    // frees its geometry itself.
    EXPECT_TRUE(region->GetAutoRelease()) << "the page's region stays its own";
    EXPECT_TRUE(Call(m_image, "GetExcavationRegion", {0}).is_null());
    EXPECT_EQ(-1, Call(m_image, "IndexOfExcavationRegion", {"pit"}).convert_cast<int>());
    EXPECT_FALSE(Call(m_image, "RemoveExcavationRegion", {0}).convert_cast<bool>());
    // Clearing while detached is only called, to show it returns without throwing.
    Call(m_image, "ClearExcavationRegions");
}
} // namespace
