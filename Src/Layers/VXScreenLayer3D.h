#pragma once

#include "Base/EngineRows.h"
#include "Layers/TrackingItemLayer.h"
#include "Scene/SceneLink.h"

#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>
#include <string>
#include <vector>

namespace QZR
{
class QZScreenLayer3D;
}
class VXGeometry;

/// Unit codes of the screen layer's coordinates: the engine's, passed through unchanged.
using VXScreenCoordinateUnit = int;

/// The page's view of the scene's screen layer: geometries placed in screen coordinates, kept
/// like the tracking layer's items (TrackingItemList), selected one at a time and shown or
/// hidden per viewport. No symbols are loaded for them.
///
/// It reaches the engine layer through the scene object; once the scene is detached every call
/// gives its failure value (0, false, -1, "" or null) and touches no engine object.
class VXScreenLayer3D : public FB::JSAPIAuto,
                        public EngineRows<VXScreenLayer3D, QZR::QZScreenLayer3D>,
                        public TrackingItemLayer<VXScreenLayer3D, QZR::QZScreenLayer3D>
{
public:
    explicit VXScreenLayer3D(const SceneLink& scene);
    /// Lets the listed objects go; nothing of the engine layer is deleted.
    ~VXScreenLayer3D() override;

    /// The engine's unit codes; 0 when detached. Setters hand the value on as unsigned.
    VXScreenCoordinateUnit GetXUnit() const;
    void SetXUnit(int unit);
    VXScreenCoordinateUnit GetYUnit() const;
    void SetYUnit(int unit);
    /// Adds the geometry with the tag; its position, or -1.
    int Add(const boost::shared_ptr<VXGeometry>& object, const std::string& tag);
    /// Makes the item the only selected one (true), or deselects it (false); a reference to no
    /// listed item changes nothing.
    void SetSelected(const FB::variant& reference, bool selected);
    /// True when the item is in the layer's selection; false for a reference to no item.
    bool IsSelected(const FB::variant& reference) const;
    void Refresh();
    /// Shows or hides the numbered objects (duplicates collapse) in the viewport.
    void SetObjsVisibleInViewport(const std::vector<int>& ids, bool visible, short viewport);
    /// The engine's answer; false when detached.
    bool GetObjVisibleInViewport(int id, short viewport) const;

private:
    QZR::QZScreenLayer3D* EngineLayer() const;
    // The identifier of the listed item's engine geometry; false when there is none.
    bool ItemID(int position, int& id) const;

    SceneLink m_scene;

    friend class EngineRows<VXScreenLayer3D, QZR::QZScreenLayer3D>;
    friend class TrackingItemLayer<VXScreenLayer3D, QZR::QZScreenLayer3D>;
    QZR::QZScreenLayer3D* GetEngine() const { return EngineLayer(); }
};
