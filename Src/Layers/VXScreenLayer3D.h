#pragma once

#include "Base/EngineRows.h"
#include "Base/SceneLink.h"
#include "Layers/TrackingItemLayer.h"
#include "Layers/TrackingItemList.h"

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

    /// "Count": the number of objects on the screen layer; 0 when the scene is detached.
    /// "IsVisible": whether the screen layer is drawn; false when detached.

    /// The engine's unit codes; 0 when detached. Setters hand the value on as unsigned.
    VXScreenCoordinateUnit GetXUnit() const;
    void SetXUnit(int unit);
    /// "YUnit": the unit code of the objects' vertical screen positions (see "XUnit").
    VXScreenCoordinateUnit GetYUnit() const;
    void SetYUnit(int unit);
    /// "get_Item": the object at the position or with the tag; null when there is none.
    /// "set_Item": writes the item's own object (read with "get_Item" and changed) back, so that
    /// the item shows the change; any other object (one that owns its geometry, another item's,
    /// one held elsewhere) or a reference to no item changes nothing and is logged.
    /// "RemoveAll": removes every object from the screen layer.
    /// "GetTag": the tag of the object at the position; "" for a position outside the layer.
    /// "SetTag": gives the object at the position a new tag; a position outside the layer changes
    /// nothing.

    /// Adds the geometry with the tag; its position, or -1.
    int Add(const boost::shared_ptr<VXGeometry>& object, const std::string& tag);
    /// Makes the item the only selected one (true), or deselects it (false); a reference to no
    /// listed item changes nothing.
    void SetSelected(const FB::variant& reference, bool selected);
    /// True when the item is in the layer's selection; false for a reference to no item.
    bool IsSelected(const FB::variant& reference) const;
    /// "IndexOf": the position of the object with the tag; -1 when none has it.
    /// "Refresh": redraws the screen layer.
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
