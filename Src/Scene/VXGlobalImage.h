#pragma once

#include "Base/EngineRows.h"
#include "Base/SceneLink.h"

#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>
#include <string>

namespace QZR
{
class QZGlobalImage;
}
class VXGeometry;
class VXRectangle2D;

/// The page's view of the image that covers the scene's globe: transparency, swipe, visibility
/// and the excavation regions, areas where the globe's surface is cut away, each a region or a
/// model with a text tag. The scene hands out a new one on every read, all over the same global
/// image, which each reaches through the scene object; once the scene has detached every call
/// gives its failure value (false, 0, -1, "" or null) and changes nothing.
class VXGlobalImage : public FB::JSAPIAuto, public EngineRows<VXGlobalImage, QZR::QZGlobalImage>
{
public:
    explicit VXGlobalImage(const SceneLink& scene = SceneLink());
    ~VXGlobalImage() override;

    /// "Transparency": the engine's value, passed unchanged.
    /// "ExcavationRegionCount": the number of excavation regions of the global image.
    /// "SwipeEnabled": whether the global image is drawn only inside its swipe region.
    /// "SwipeRegion": a new rectangle holding a copy of the swipe region on every read; writing
    /// null changes nothing.
    boost::shared_ptr<VXRectangle2D> GetSwipeRegion() const;
    void SetSwipeRegion(const boost::shared_ptr<VXRectangle2D>& region);
    /// "Visible": whether the global image is drawn.

    /// "AddExcavationRegion": hands the region's engine geometry (type 105) to the global image
    /// with the tag; the region object stops owning it, so dropping the object leaves the region
    /// in place. Returns the region's index; -1 for no object, a geometry of another type, or
    /// one the object does not own (it belongs to something else already).
    int AddExcavationRegion(const boost::shared_ptr<VXGeometry>& region, const std::string& tag);
    /// "AddExcavationModel": as "AddExcavationRegion" for a model's engine geometry (type 1201).
    int AddExcavationModel(const boost::shared_ptr<VXGeometry>& model, const std::string& tag);
    /// "ClearExcavationRegions": removes every excavation region.
    void ClearExcavationRegions();
    /// "GetExcavationRegion": a new geometry object of the region's class showing the region
    /// without owning it; null for an index out of range.
    boost::shared_ptr<VXGeometry> GetExcavationRegion(int index) const;
    /// "GetExcavationRegionTag": "" for an index out of range.
    std::string GetExcavationRegionTag(int index) const;
    /// "IndexOfExcavationRegion": index of the first region with the tag; -1 when none.
    int IndexOfExcavationRegion(const std::string& tag) const;
    /// "RemoveExcavationRegion": false for an index out of range.
    bool RemoveExcavationRegion(int index);
    /// "SetExcavationRegionTag": false for an index out of range.
    bool SetExcavationRegionTag(int index, const std::string& tag);

private:
    QZR::QZGlobalImage* GetQZGlobalImage() const;
    /// The global image when index names one of its regions; null otherwise.
    QZR::QZGlobalImage* GetQZGlobalImageFor(int index) const;
    /// Hands the wrapper's engine geometry, which must be of the type, to the global image.
    int
    AddExcavation(const boost::shared_ptr<VXGeometry>& geometry, const std::string& tag, int type);

    SceneLink m_scene;

    friend class EngineRows<VXGlobalImage, QZR::QZGlobalImage>;
    QZR::QZGlobalImage* GetEngine() const { return GetQZGlobalImage(); }
};
