/*
 * Gives the page the globe's covering image: its transparency, visibility, swipe settings and
 * excavation regions. Every call finds the image again through the scene link. Calls that name a
 * region by index first pass through GetQZGlobalImageFor, which also checks the range. Adding a
 * region or model hands the engine geometry from its wrapper to the image, and the hand-over
 * happens only when the image accepts it.
 */
#include "Scene/VXGlobalImage.h"

#include "Conversions.h"
#include "Geometry/GeometryClasses.h"
#include "Geometry/VXGeometry.h"
#include "Geometry/VXRectangle2D.h"

#include <KoGeometry/QZGeometry.h>
#include <KoGeometry3D/QZGeoModel.h>
#include <KoGeometry3D/QZGeoRegion3D.h>
#include <KoRender/QZGlobalImage.h>
#include <KoScene/QZScene3D.h>
#include <KoToolkit/QZLogFile.h>
#include <boost/make_shared.hpp>

namespace
{
// Type codes of the geometries the globe's surface can be cut away with.
} // namespace

VXGlobalImage::VXGlobalImage(const SceneLink& scene) : m_scene(scene)
{
    using S = VXGlobalImage;
    using E = QZR::QZGlobalImage;
    registerClassMembers<S>(
        [](auto& r)
        {
            // Properties.
            // "Transparency": the engine's value, passed unchanged.
            r.GetSet("Transparency", &S::Read<&E::GetTransparency>, &S::Write<&E::SetTransparency>);
            // "ExcavationRegionCount".
            r.Get("ExcavationRegionCount", &S::Read<&E::GetExcavationRegionCount>);
            // "SwipeEnabled".
            r.GetSet(
                "SwipeEnabled", &S::Read<&E::GetScissorEnable>, &S::Write<&E::SetScissorEnable>);
            r.GetSet("SwipeRegion", &S::GetSwipeRegion, &S::SetSwipeRegion);
            r.GetSet("Visible", &S::Read<&E::IsVisible>, &S::Write<&E::SetVisible>);
            // Excavation regions.
            r.Method("AddExcavationRegion", &S::AddExcavationRegion);
            r.Method("AddExcavationModel", &S::AddExcavationModel);
            r.Method("ClearExcavationRegions", &S::ClearExcavationRegions);
            r.Method("GetExcavationRegion", &S::GetExcavationRegion);
            r.Method("GetExcavationRegionTag", &S::GetExcavationRegionTag);
            r.Method("IndexOfExcavationRegion", &S::IndexOfExcavationRegion);
            r.Method("RemoveExcavationRegion", &S::RemoveExcavationRegion);
            r.Method("SetExcavationRegionTag", &S::SetExcavationRegionTag);
        });
}

VXGlobalImage::~VXGlobalImage() = default;

QZR::QZGlobalImage* VXGlobalImage::GetQZGlobalImage() const
{
    QZR::QZScene3D* scene = m_scene.GetQZScene3D();
    return scene ? scene->GetGlobalImage() : nullptr;
}

// With three regions, indexes 0 to 2 give the image, while -1 or 3 are logged and give null.
// Callers therefore need no range check of their own.
QZR::QZGlobalImage* VXGlobalImage::GetQZGlobalImageFor(int index) const
{
    QZR::QZGlobalImage* image = GetQZGlobalImage();
    if (!image)
        return nullptr;
    if (index < 0 || index >= image->GetExcavationRegionCount())
    {
        QZ_LOG(400, PLTX::PltxUnicodeString().Format("excavation region %d does not exist", index));
        return nullptr;
    }
    return image;
}

boost::shared_ptr<VXRectangle2D> VXGlobalImage::GetSwipeRegion() const
{
    const QZR::QZGlobalImage* image = GetQZGlobalImage();
    if (!image)
        return {};
    return boost::make_shared<VXRectangle2D>(image->GetScissorBox());
}

void VXGlobalImage::SetSwipeRegion(const boost::shared_ptr<VXRectangle2D>& region)
{
    QZR::QZGlobalImage* image = GetQZGlobalImage();
    if (image && region)
        image->SetScissorBox(region->GetValue());
}

// Checks run in order before the engine is touched: a global image must exist, the wrapper must
// hold a geometry of the wanted type, and the wrapper must own it. Any failure gives -1 and leaves
// the wrapper as it was.
int VXGlobalImage::AddExcavation(const boost::shared_ptr<VXGeometry>& geometry,
                                 const std::string& tag,
                                 int type)
{
    QZR::QZGlobalImage* image = GetQZGlobalImage();
    if (!image)
        return -1;
    QZR::QZGeometry* engineGeometry = geometry ? geometry->GetQZGeometry() : nullptr;
    // A missing wrapper and a wrapper without an engine geometry fall under the same message as a
    // geometry of the wrong type.
    if (!engineGeometry || engineGeometry->GetType() != type)
    {
        QZ_LOG(400,
               PLTX::PltxUnicodeString().Format("an excavation needs a geometry of type %d", type));
        return -1;
    }
    // The global image takes the geometry over; one that the object only shows belongs to
    // something else, which would delete it a second time.
    if (!geometry->GetAutoRelease())
    {
        QZ_LOG(400, PLTX::PltxUnicodeString("the excavation geometry belongs to something else"));
        return -1;
    }
    const int index = image->AddExcavationRegion(engineGeometry, StdStringToUnicode(tag));
    // The wrapper gives up the geometry only after the image has accepted it. A refused add
    // therefore leaves ownership with the wrapper, which still deletes the geometry itself.
    if (index >= 0)
        geometry->HandOverQZGeometry();
    return index;
}

int VXGlobalImage::AddExcavationRegion(const boost::shared_ptr<VXGeometry>& region,
                                       const std::string& tag)
{
    // The region and model variants differ only in the geometry type they require.
    return AddExcavation(region, tag, QZR::QZGeoRegion3D::kType);
}

int VXGlobalImage::AddExcavationModel(const boost::shared_ptr<VXGeometry>& model,
                                      const std::string& tag)
{
    return AddExcavation(model, tag, QZR::QZGeoModel::kType);
}

void VXGlobalImage::ClearExcavationRegions()
{
    if (QZR::QZGlobalImage* image = GetQZGlobalImage())
        image->ReleaseAllExcavationRegion();
}

// The region is wrapped in a new geometry object on each call; the image keeps the geometry.
boost::shared_ptr<VXGeometry> VXGlobalImage::GetExcavationRegion(int index) const
{
    const QZR::QZGlobalImage* image = GetQZGlobalImageFor(index);
    if (!image)
        return {};
    return WrapGeometry(image->GetExcavationRegion(index));
}

std::string VXGlobalImage::GetExcavationRegionTag(int index) const
{
    const QZR::QZGlobalImage* image = GetQZGlobalImageFor(index);
    return image ? UnicodeToStdString(image->GetExcavationRegionTag(index)) : std::string();
}

// No range check is needed here; -1 comes back both when detached and when no tag matches.
int VXGlobalImage::IndexOfExcavationRegion(const std::string& tag) const
{
    const QZR::QZGlobalImage* image = GetQZGlobalImage();
    return image ? image->IndexofExcavationRegion(StdStringToUnicode(tag)) : -1;
}

bool VXGlobalImage::RemoveExcavationRegion(int index)
{
    QZR::QZGlobalImage* image = GetQZGlobalImageFor(index);
    // The range check runs first, then the engine's own result is passed through.
    return image && image->DeleteAtExcavationRegion(index);
}

bool VXGlobalImage::SetExcavationRegionTag(int index, const std::string& tag)
{
    QZR::QZGlobalImage* image = GetQZGlobalImageFor(index);
    return image && image->SetExcavationRegionTag(index, StdStringToUnicode(tag));
}
