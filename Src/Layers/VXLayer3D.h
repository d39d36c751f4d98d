#pragma once

#include "Base/EngineHolder.h"
#include "Base/EngineRows.h"
#include "Conversions.h"
#include "Layers/VXLayer3DFwd.h"

#include <KoBase/PltxArray.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoScene/QZLayer3D.h>
#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <firebreath/JSAPIAuto.h>
#include <string>
#include <vector>

namespace QZR
{
class QZLayer3DFile;
class QZLayer3DOSGBFile;
} // namespace QZR

class VXDownloadRequest;
class VXFeature3D;
class VXFeature3Ds;
class VXFieldInfos;
class VXGeoBox;
class VXGeometry;
class VXGeoStyle3D;
class VXPoint3D;
class VXRectangle2D;
class VXSelection3D;
class VXVolume3D;

/// The page's object of one 3D layer of the engine scene.
///
/// The layer collection, the scene's loading, the tile-URL event, a fetch and the selection
/// hand these out; the page never makes one. Whoever makes a wrapper sets its engine layer, its
/// ownership (an owning wrapper deletes its layer when it dies or gets another) and its data
/// name. Most operations forward to the engine layer, many only for some layer types (1 image
/// file, 2 KML, 7 model, 10 vector, 11 web map service, 15 oblique photography, 21 volume).
///
/// Every wrapper bound to a layer is listed in one process-wide registry, so that when a
/// collection removes the layer it unbinds all of them at once (`UnbindWrappersOf`), together
/// with the style, selection and feature objects they handed out. A wrapper without an engine
/// layer, never bound, unbound, or whose layer the engine deleted, answers every getter with
/// the value the tables give for other layer types, else false, 0, "" or null, and ignores
/// every setter and method.
class VXLayer3D : public FB::JSAPIAuto,
                  public boost::enable_shared_from_this<VXLayer3D>,
                  public EngineRows<VXLayer3D, QZR::QZLayer3D>
{
public:
    VXLayer3D();
    ~VXLayer3D() override;

    // What the makers of wrappers set.

    /// Points the wrapper at a layer (null for none); the previous one is deleted when owned.
    /// The ownership stays as it was.
    void SetQZLayer3D(QZR::QZLayer3D* layer);
    /// The engine layer; null when there is none or it no longer exists.
    QZR::QZLayer3D* GetQZLayer3D() const;
    /// True while the wrapper deletes its engine layer when it dies (true when made).
    bool GetOwnership() const;
    void SetOwnership(bool owned);
    /// Lets the layer go without deleting it, and unbinds the objects handed out for it.
    void Unbind();
    /// Unbinds every wrapper bound to the layer (see `Unbind`).
    static void UnbindWrappersOf(const QZR::QZLayer3D* layer);
    /// "DataName": the name of the data the layer came from, as its maker set it.
    const std::string& GetDataName() const { return m_dataName; }
    void SetDataName(const std::string& name) { m_dataName = name; }
    /// Local path of the layer's cache configuration; "UpdateCacheFile" works in its folder.
    const PLTX::PltxUnicodeString& GetCacheConfiguePath() const { return m_cacheConfiguePath; }
    void SetCacheConfiguePath(const PLTX::PltxUnicodeString& path) { m_cacheConfiguePath = path; }

    // Script properties.

    /// "Name": the engine layer's name.
    std::string GetName() const;
    /// "Type": the layer type; 102 for a KML layer whose data file is a ".kmz" (any case); 0
    /// without a layer.
    int GetType() const;
    /// "Bounds" and "EndlevelCenterBounds": the layer's extent (a KML layer's: the
    /// box of its placemarks as they stand), written into one rectangle object that both return;
    /// all 0 for a layer without data.
    boost::shared_ptr<VXRectangle2D> GetBounds();
    /// "Feature3Ds": for a KML layer the one collection over its placemarks, refreshed on every
    /// read; for other layers a new empty collection.
    boost::shared_ptr<VXFeature3Ds> GetFeature3Ds();
    /// "Selection3D": the one selection object, pointed at the layer's selection on every read.
    boost::shared_ptr<VXSelection3D> GetSelection3D();
    /// "Caption": the layer's caption as the page shows it; "" without a layer.
    /// "Description": the layer's description text; "" without a layer.
    /// "IsVisible": whether the layer is drawn; false without a layer.

    /// "IsEditable": whether the engine's editor may change the layer's objects.
    bool GetIsEditable() const;
    /// "IsAlwaysRender": whether the layer is drawn even outside its visible altitudes.
    /// "IsSelectable": whether a click selects the layer's objects.
    bool GetIsSelectable() const;
    /// "IsShadowEnable": True while the layer casts shadows; setting true asks for shadow type 2.
    /// "MaxVisibleAltitude": the highest camera altitude at which the layer is drawn, in metres.
    /// "MinVisibleAltitude": the lowest camera altitude at which the layer is drawn, in metres.
    /// "Style3D" (vector and oblique-photography layers): the page's object showing the
    /// layer's own style.
    boost::shared_ptr<VXGeoStyle3D> GetStyle3D();
    /// Gives the layer a copy of an owning style object, which from then on shows the layer's
    /// style; a style object that owns no style, or the one already shown, changes nothing.
    void SetStyle3D(const boost::shared_ptr<VXGeoStyle3D>& style);
    /// "SwipeRegion": a new rectangle holding the layer's swipe region.
    boost::shared_ptr<VXRectangle2D> GetSwipeRegion() const;
    void SetSwipeRegion(const boost::shared_ptr<VXRectangle2D>& region);
    /// "SelectStyle": as "Style3D" for the layer's selection style (types 10, 7, 2 and 15).
    boost::shared_ptr<VXGeoStyle3D> GetSelectStyle();
    void SetSelectStyle(const boost::shared_ptr<VXGeoStyle3D>& style);
    /// Image-file layers; false for others.
    bool GetIsTransparent() const;
    void SetIsTransparent(bool transparent);
    /// Image-file layers: the packed colour drawn clear (read back signed); 0 for others. The
    /// low 32 bits of the number are taken.
    int32_t GetTransparentColor() const;
    void SetTransparentColor(ScriptColor color);
    /// Image-file layers: 0 to 255; 0 for others.
    uint8_t GetTransparentColorTolerance() const;
    void SetTransparentColorTolerance(uint8_t tolerance);
    /// "DataType": the engine's data type code of the layer; 0 without a layer.
    /// "OpaqueRate": the opacity in percent, rounded half away from zero.

    /// Image-file layers: the image type; 0 for others.
    int GetImageType() const;
    /// Image-file layers: the coordinate ratio times 25.4, truncated; 0 for others.
    int GetDPI() const;
    /// "Snap": whether the editor snaps to the layer's objects.
    /// "MaxObjectVisibleDistance": the farthest distance from the camera at which the layer's
    /// objects are drawn, in metres.
    /// "MinObjectVisibleDistance": the nearest distance from the camera at which the layer's
    /// objects are drawn, in metres.

    /// Web map service layers; false for others.
    bool GetRenderingWithMultiResolution() const;
    void SetRenderingWithMultiResolution(bool multi);
    /// "IsBackgroundTransparent": whether the layer's background is drawn clear.
    bool GetIsBackgroundTransparent() const;
    void SetIsBackgroundTransparent(bool transparent);
    /// Vector layers; -1 for others.
    int GetUpdateSize() const;
    void SetUpdateSize(int size);
    /// "SwipeEnabled": whether the layer is drawn only inside "SwipeRegion".

    /// Oblique-photography layers: the number of flattening regions; 0 for others.
    int GetFlattenRegionCount() const;
    /// "IsExcavation": oblique-photography layers: whether the flattening regions cut into the
    /// terrain; false for others.
    bool GetIsExcavation() const;
    void SetIsExcavation(bool excavation);
    /// "SelectionFiltrateByTransparency": the transparency above which objects are not selected, 0
    /// to 1.
    double GetSelectionFiltrateByTransparency() const;
    void SetSelectionFiltrateByTransparency(double filter);

    // Script methods: sub-layers of a web map service layer (0, "" and nothing for others).

    /// "GetSubLayerCount": the number of sub-layers of a web map service layer; 0 for other layers.
    int GetSubLayerCount();
    /// "" for an index outside the list.
    std::string GetSubLayer(int index);
    /// "GetVisibleSubLayerCount": the number of entries in the page's list of visible sub-layers; 0
    /// for layers other than web map service layers.
    int GetVisibleSubLayerCount();
    /// "GetVisibleSubLayer": the visible sub-layer at the index; "" for an index outside the list.
    std::string GetVisibleSubLayer(int index);
    /// Empties the page's visible list; the next read fills it from the layer again.
    void ClearVisibleSubLayers();
    /// Appends a name to the page's visible list.
    void AddVisibleSubLayer(const std::string& name);
    /// Gives the page's visible list to the layer and reads it back.
    void CommitVisibleSubLayers();

    // Script methods.

    /// Reads the layer's settings from XML.
    void FromXML(const std::string& xml);
    /// The layer's settings as XML; "" without a layer.
    std::string ToXML() const;
    /// Shows or hides the objects; true.
    bool SetObjectVisible(const std::vector<int>& ids, bool visible);
    /// Redraws the selection after it changed.
    void UpdateSelection();
    /// "ReleaseSelection": clears the layer's selection.
    void ReleaseSelection();
    /// Reloads what the layer draws.
    void Refresh();
    /// 1 for data type 108 and for a layer whose loading ended without data (its configuration
    /// failed), else the layer's streaming progress; 0 without a layer.
    float GetDataStreamingProgress() const;
    /// "SetLoadTextureLOD": the three flags, in order, for the engine's loading of texture detail
    /// levels.
    void SetLoadTextureLOD(bool first, bool second, bool third);
    /// "RenderWithoutTexture": true draws the layer's objects without their textures.

    /// Image-file layers: gives the layer a copy of the tile request.
    void SetDownloadRequest(const boost::shared_ptr<VXDownloadRequest>& request);
    /// "SetCustomClipPlane": clips the layer by the plane through the three points (longitude,
    /// latitude in degrees, altitude in metres).
    void SetCustomClipPlane(const boost::shared_ptr<VXPoint3D>& first,
                            const boost::shared_ptr<VXPoint3D>& second,
                            const boost::shared_ptr<VXPoint3D>& third);
    /// "ClearCustomClipPlane": removes the clip plane "SetCustomClipPlane" set.
    void ClearCustomClipPlane();
    /// Clips the layer by the box; `mode` is passed through. Anything but a box (another
    /// geometry, null) clips nothing and is logged.
    void ClipByBox(const boost::shared_ptr<VXGeoBox>& box, int mode);
    /// Viewports 0 to 15; others nothing.
    void SetViewportVisible(int16_t viewport, bool visible);
    /// Viewports 0 to 15; false for others.
    bool GetViewportVisible(int16_t viewport) const;

    // Script methods of oblique-photography layers (false, -1, "", null or nothing for others).

    /// Gives the layer a copy of a 3D region with the tag; true when the layer took it.
    bool AddFlattenRegion(const boost::shared_ptr<VXGeometry>& region, const std::string& tag);
    /// "ClearFlattenRegions": removes every flattening region of an oblique-photography layer.
    void ClearFlattenRegions();
    /// A new region object holding a copy of the region at the index; a new empty region for
    /// other layer types; null for an index outside the list and without a layer.
    boost::shared_ptr<VXGeometry> GetFlattenRegion(int index);
    /// "GetFlattenRegionTag": the tag of the flattening region at the index; "" for an index
    /// outside the list or another layer type.
    std::string GetFlattenRegionTag(int index) const;
    /// "IndexOfFlattenRegion": the index of the flattening region with the tag; -1 when there is
    /// none.
    int IndexOfFlattenRegion(const std::string& tag) const;
    /// "RemoveFlattenRegion": removes the flattening region at the index; false for an index
    /// outside the list.
    bool RemoveFlattenRegion(int index);
    /// "SetFlattenRegionTag": gives the flattening region at the index a new tag; false for an
    /// index outside the list.
    bool SetFlattenRegionTag(int index, const std::string& tag);
    /// Colours the objects (the low 32 bits of the number, packed); others keep theirs.
    void SetObjectsColor(const std::vector<int>& ids, ScriptColor color);
    /// The coloured objects' identifiers, ascending.
    std::vector<int> GetObjectsColorIDs() const;
    /// Their packed colours (read back signed), in the same order.
    std::vector<int32_t> GetObjectsColorValues() const;
    /// "RemoveObjectsColor": gives the objects with the ids back their own colour.
    void RemoveObjectsColor(const std::vector<int>& ids);
    /// "ClearObjectsColor": gives every coloured object back its own colour.
    void ClearObjectsColor();
    /// Oblique-photography layers only: the attribute values of the object selected last (selected
    /// through "Selection3D"), in field order; a boolean field gives a boolean. [] (logged) on any
    /// other layer and while no object with values is selected.
    FB::VariantList GetAllFieldValueOfLastSelectedObject() const;

    /// "GetVolume3D": a new volume object bound to this layer; null without a layer.
    boost::shared_ptr<VXVolume3D> GetVolume3D();

    // Data operations.

    /// "FieldInfos" (vector and oblique-photography layers): the one field list object, filled
    /// from the layer on every read; null for other types.
    boost::shared_ptr<VXFieldInfos> GetFieldInfos();
    /// A field value of the object selected last (selected through "Selection3D"): by name for
    /// a text key (also one of digits), else by position from 0; an integer, a number or a
    /// text, while a value of another kind (a boolean) reads empty. Empty (logged) for a field
    /// the layer lacks and while no object with values is selected.
    FB::variant GetFieldValue(const FB::variant& key) const;
    /// A new feature object over the layer's feature with the identifier (KML, model and vector
    /// layers): a KML placemark, or an object of the layer's data, whose "Geometry" is its line
    /// (null for an object without one). Null (logged) when the layer holds no such feature,
    /// and for other layer types.
    boost::shared_ptr<VXFeature3D> FindFeature3DByID(int id);
    /// Shrinks the layer's cached tile files (types 1, 7, 10) or deletes its KML file (type
    /// 2); the space freed in KiB, rounded up.
    int UpdateCacheFile();
    /// Shrinks a vector layer's attribute cache; the space freed in KiB, rounded up.
    int UpdateAttributeCacheFile();
    /// Fetches a vector layer's configuration again, rewrites it for single-file tiles and
    /// reopens the layer; false for other types and when the download fails (the old
    /// configuration is kept then).
    bool UpdateData();

    /// "getAutoRelease": the engine layer's own release flag, not the wrapper's ownership.

private:
    QZR::QZLayer3DFile* ImageFile() const;
    QZR::QZLayer3DOSGBFile* ObliqueLayer() const;
    int LayerType() const;
    void Register();
    void Deregister();
    void FillSubLayers();
    void FillVisibleSubLayers();

    boost::shared_ptr<VXRectangle2D> m_bounds;
    boost::shared_ptr<VXSelection3D> m_selection;
    boost::shared_ptr<VXFeature3Ds> m_features;
    boost::shared_ptr<VXGeoStyle3D> m_style3D;
    boost::shared_ptr<VXGeoStyle3D> m_selectStyle;
    boost::shared_ptr<VXFieldInfos> m_fieldInfos;
    EngineHolder<QZR::QZLayer3D> m_layer;
    /// The layer the registry lists this wrapper under.
    const QZR::QZLayer3D* m_registered = nullptr;
    std::string m_dataName;
    PLTX::PltxArray<PLTX::PltxUnicodeString> m_subLayers;
    PLTX::PltxArray<PLTX::PltxUnicodeString> m_visibleSubLayers;
    PLTX::PltxUnicodeString m_cacheConfiguePath;

    friend class EngineRows<VXLayer3D, QZR::QZLayer3D>;
    QZR::QZLayer3D* GetEngine() const { return m_layer.Get(); }
};
