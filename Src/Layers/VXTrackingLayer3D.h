#pragma once

#include "Base/EngineRows.h"
#include "Base/SceneLink.h"
#include "Layers/TrackingItemLayer.h"
#include "Layers/TrackingItemList.h"

#include <KoBase/PltxUnicodeString.h>
#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>
#include <string>

namespace QZR
{
class QZGeometry;
class QZRenderObject;
class QZTrackingLayer3D;
} // namespace QZR
class VXGeometry;
class VXPoint;

/// The page's view of the scene's tracking layer: temporary 3D geometries the page draws into
/// the scene, kept in the engine's item order so that the page gets its own objects back
/// (see TrackingItemList for the hand-over of their geometries), tagged, shown, found by tag
/// and hit-tested. Adding a geometry whose style names line, marker or fill symbols loads them
/// from the server of the last opened scene (VXSymbolSupport).
///
/// It reaches the engine layer through the scene object; once the scene is detached every call
/// gives its failure value (0, false, -1, "" or null) and touches no engine object.
class VXTrackingLayer3D : public FB::JSAPIAuto,
                          public EngineRows<VXTrackingLayer3D, QZR::QZTrackingLayer3D>,
                          public TrackingItemLayer<VXTrackingLayer3D, QZR::QZTrackingLayer3D>
{
public:
    explicit VXTrackingLayer3D(const SceneLink& scene);
    /// Lets the listed objects go; nothing of the engine layer is deleted.
    ~VXTrackingLayer3D() override;

    /// The data service address the symbol libraries come from (set by the scene's "Open").
    void SetServerAddress(const PLTX::PltxUnicodeString& address) { m_serverAddress = address; }
    const PLTX::PltxUnicodeString& GetServerAddress() const { return m_serverAddress; }

    /// "Count": the engine layer's item count; 0 when detached.
    /// "IsVisible": whether the tracking layer is drawn; false when detached.
    /// "IsSelectable": whether a click selects the tracking layer's objects; false when detached.
    /// "IsEditable": whether the engine's editor may change the tracking layer's objects; false
    /// when detached.
    void SetEditable(bool editable);
    /// Whether the engine item at the position is shown; false outside the items.
    bool GetItemVisible(int position) const;
    /// "set_ItemVisible": shows or hides the item at the position; a position outside the items
    /// changes nothing.
    void SetItemVisible(int position, bool visible);
    /// Adds the geometry with the tag, loading its symbols; its position, or -1.
    int Add(const boost::shared_ptr<VXGeometry>& object, const std::string& tag);
    /// "set_Item": writes the item's own object (read with "get_Item" and changed) back, so that
    /// the item shows the change; any other object (one that owns its geometry, another item's,
    /// one held elsewhere) or a reference to no item changes nothing and is logged.
    /// "RemoveAll": removes every item from the tracking layer.

    /// "Refresh": redraws the tracking layer.
    void Refresh();
    /// The engine's answer for the item under the pixel; -1 for a null point, a window of zero
    /// width or height, or when detached.
    int HitTest(const boost::shared_ptr<VXPoint>& pixel) const;

private:
    QZR::QZTrackingLayer3D* EngineLayer() const;
    void LoadLineSymbolOfGeometry(QZR::QZGeometry* geometry) const;
    void LoadSymbolsOfFeature(QZR::QZRenderObject* item) const;

    SceneLink m_scene;
    PLTX::PltxUnicodeString m_serverAddress;

    friend class EngineRows<VXTrackingLayer3D, QZR::QZTrackingLayer3D>;
    friend class TrackingItemLayer<VXTrackingLayer3D, QZR::QZTrackingLayer3D>;
    QZR::QZTrackingLayer3D* GetEngine() const { return EngineLayer(); }
};
