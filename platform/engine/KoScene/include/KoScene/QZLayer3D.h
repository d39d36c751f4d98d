#pragma once

#include <KoBase/PltxArray.h>
#include <KoBase/PltxRect2D.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoBase/PltxVariant.h>
#include <KoBase/QZObject.h>
#include <KoToolkit/QZStyle.h>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace QZR
{
class QZGeometry;
class QZKmlContainer3D;
class QZKmlFeature3D;
class QZRenderFeature;
class QZRenderObject3D;
class QZLayer3Ds;
class QZMarkup;
class QZRenderParam;
class QZSelection3D;
class QZTheme3D;
class QZVector3d;

/// One field of a layer's attribute table: its name and the engine's field type code (1 marks
/// a field whose values are booleans).
struct QZLayerField
{
    PLTX::PltxUnicodeString name;
    int32_t type = 0;
};

/// One 3D layer of a scene: a data set drawn with its own settings.
///
/// A layer is made for a kind (QZLayer3DManager::CreateLayer3D) and shows data once it has been
/// opened on a cache configuration or a KML file (`Open`). It owns its selection, its styles,
/// its thematic map and the features it hands out; the collection that holds it (QZLayer3Ds)
/// owns the layer itself.
///
/// What `Open` reads from a configuration (the data path, data type, bounds, fields, objects and
/// sub-layers) is guarded by the layer's own lock, so a layer can be opened on a download thread
/// while the browser thread reads it; every other setting belongs to the browser thread. Calls
/// the engine merely carries out (refresh, clip planes, texture loading and the like) are
/// recorded in the call journal.
class QZLayer3D : public QZObject, public QZInstanceCounter<QZLayer3D>
{
public:
    explicit QZLayer3D(int type);
    ~QZLayer3D() override;
    QZLayer3D(const QZLayer3D&) = delete;
    QZLayer3D& operator=(const QZLayer3D&) = delete;

    // Kind and data.

    /// The layer type code it was made for (1 image file, 2 KML, 7 model, 10 vector, ...).
    virtual int GetType() const;
    /// The data type the configuration names ("ovl:DataType"), 0 before one was read.
    virtual int GetDataType() const;
    /// The extent of the data: for a KML layer the bounds of its placemarks' geometries as they
    /// stand, else "ovl:Bounds" of the configuration; all 0 before, and for a KML layer without
    /// a placemark that has a geometry.
    virtual PLTX::PltxRect2D GetBounds() const;
    /// The file the layer was opened on; "" before.
    PLTX::PltxUnicodeString GetDataPath() const;

    // Opening.

    /// Opens the layer on a file: a KML document (".kml", root "kml", whose placemarks and
    /// folders become the feature container), a KMZ archive (".kmz", whose "doc.kml", else first
    /// ".kml" at its root, is read as a KML document), or else a cache
    /// configuration (any well-formed XML document). Keeps the access key. False, with the
    /// layer as it was, for a file that is missing or does not read. A placeholder layer (added
    /// unopened) may be opened on any thread while SyncLayer3Ds of its collection is held; what
    /// a layer read before (its features) goes when it is opened again. Recorded in the call
    /// journal (without the key).
    virtual bool Open(const PLTX::PltxUnicodeString& path, const PLTX::PltxUnicodeString& key);
    /// Opens the layer as `Open` does on the cache configuration at `path` already read into
    /// `document` (walked from its top, positions left anywhere), so the file is not read again;
    /// a KML or KMZ path is read from its file as `Open` reads it. False, with the layer as it
    /// was, for a document without a root element.
    bool OpenDocument(const PLTX::PltxUnicodeString& path,
                      QZMarkup& document,
                      const PLTX::PltxUnicodeString& key);
    /// True once `Open` succeeded.
    bool IsOpened() const;
    /// The key the tiles of the layer's cache open with.
    PLTX::PltxUnicodeString GetAccessKey() const;
    /// Takes a new key; false (the old key kept) for an empty key and while the test switch
    /// refuses keys.
    bool SetAccessKey(const PLTX::PltxUnicodeString& key);
    /// Test switch: while on, every SetAccessKey refuses the key.
    static void SetAccessKeyRefused(bool refused);
    /// The service the configuration was fetched from; "" for a local one.
    PLTX::PltxUnicodeString GetServerURL() const;
    void SetServerURL(const PLTX::PltxUnicodeString& url);

    // Names.

    PLTX::PltxUnicodeString GetName() const;
    /// True when the layer's name is exactly the text (no copy of the name is made).
    bool HasName(const PLTX::PltxUnicodeString& name) const;
    void SetName(const PLTX::PltxUnicodeString& name);
    const PLTX::PltxUnicodeString& GetCaption() const { return m_caption; }
    void SetCaption(const PLTX::PltxUnicodeString& caption) { m_caption = caption; }
    const PLTX::PltxUnicodeString& GetDescription() const { return m_description; }
    void SetDescription(const PLTX::PltxUnicodeString& text) { m_description = text; }

    // Display.

    unsigned char GetVisible() const { return m_visible; }
    virtual void SetVisible(bool visible);
    unsigned char GetSelectable() const { return m_selectable; }
    virtual void SetSelectable(bool selectable);
    unsigned char GetEditable() const { return m_editable; }
    virtual void SetEditable(bool editable);
    virtual bool GetAlwaysRender() const { return m_alwaysRender; }
    virtual void SetAlwaysRender(bool always) { m_alwaysRender = always; }
    /// Altitudes in metres between which the layer is drawn.
    double GetVisibleAltitudeMax() const { return m_altitudeMax; }
    void SetVisibleAltitudeMax(double altitude) { m_altitudeMax = altitude; }
    double GetVisibleAltitudeMin() const { return m_altitudeMin; }
    void SetVisibleAltitudeMin(double altitude) { m_altitudeMin = altitude; }
    /// Distances in metres from the camera between which objects are drawn.
    double GetVisibleDistanceMax() const { return m_distanceMax; }
    virtual void SetVisibleDistanceMax(double distance) { m_distanceMax = distance; }
    double GetVisibleDistanceMin() const { return m_distanceMin; }
    virtual void SetVisibleDistanceMin(double distance) { m_distanceMin = distance; }
    /// Visibility in one of the 16 viewports; 0 for an index outside 0 to 15.
    unsigned char GetVisibleInViewport(int16_t viewport) const;
    /// Sets the visibility in one viewport; an index outside 0 to 15 changes nothing.
    void SetVisibleInViewprt(int16_t viewport, unsigned char visible);
    /// Opacity from 0 (clear) to 1 (opaque).
    virtual double GetOpacity() const { return m_opacity; }
    virtual void SetOpacity(double opacity) { m_opacity = opacity; }
    /// Shadow type, 0 for none.
    int GetCastShadow() const { return m_castShadow; }
    virtual void SetCastShadow(int type) { m_castShadow = type; }
    virtual bool GetSnap() const { return m_snap; }
    virtual void SetSnap(bool snap) { m_snap = snap; }
    virtual bool GetSwipeEnabled() const { return m_swipeEnabled; }
    virtual void SetSwipeEnabled(bool enabled) { m_swipeEnabled = enabled; }
    virtual PLTX::PltxRect2D GetSwipeRegion() const { return m_swipeRegion; }
    virtual void SetSwipeRegion(const PLTX::PltxRect2D& region) { m_swipeRegion = region; }
    /// The layer's own release flag, which the engine keeps for itself.
    virtual bool GetAutoRelease() const { return m_autoRelease; }
    virtual void SetAutoRelease(bool release) { m_autoRelease = release; }

    // Styles and selection.

    /// The layer's own style, made on first use (browser thread).
    QZStyle& GetStyle3D();
    /// Copies the style into the layer's own.
    virtual void SetStyle3D(const QZStyle& style);
    /// The layer's selection style, made on first use (browser thread).
    QZStyle* GetSelectStyle();
    /// Copies the style into the layer's selection style.
    void SetSelectStyle(const QZStyle& style);
    /// The layer's selection, which it owns, made on first use; never null.
    QZSelection3D* GetSelection3D();
    /// Redraws the selected objects after the selection changed (journal).
    virtual void UpdateSelection();
    /// Lets go of what the selection draws (journal).
    virtual void ReleaseSelection();

    // Objects and attributes.

    /// Shows or hides the objects (journal); `GetObjectVisible` reads it back.
    virtual void SetObjectsVisible(const std::set<int>& ids, unsigned char visible);
    /// False for an object hidden by SetObjectsVisible.
    bool GetObjectVisible(int id) const;
    /// Fills `fields` with the attribute fields of the configuration ("ovl:Fields"); false when
    /// it has none.
    virtual bool GetFieldInfos(std::vector<QZLayerField>& fields) const;
    /// The value of a field (by name, or by position) of the object selected last; false, with
    /// `value` empty, without a selected object with values or without such a field.
    virtual bool GetFieldValue(const PLTX::PltxUnicodeString& name, PLTX::PltxVariant& value) const;
    virtual bool GetFieldValue(int index, PLTX::PltxVariant& value) const;
    /// The feature of the object with the identifier (a placemark of a KML layer, an object of
    /// the configuration's "ovl:Objects" otherwise, with its line as a 3D line geometry when it
    /// has one), owned by the layer; null when there is none.
    virtual QZRenderObject3D* GetFeatureByID(int id);
    /// True when the layer holds an object with the identifier (what `GetFeatureByID` finds);
    /// only such objects can be selected.
    bool HoldsObject(int id) const;
    /// The identifiers among `ids` of objects the layer holds, as HoldsObject answers for each,
    /// in their order and with their repeats: one look at each identifier and at most one walk
    /// over the layer's objects.
    virtual std::vector<uint32_t> HeldObjects(const std::vector<uint32_t>& ids) const;
    /// The folder of a KML layer's placemarks; null for other layers and before opening.
    virtual QZKmlContainer3D* GetFeatureContainer();

    // Sub-layers of a web map service layer.

    /// Every sub-layer name ("ovl:SubLayers" of the configuration, or the layers ID it was made
    /// with), appended to `names`.
    virtual void GetSubLayerNames(PLTX::PltxArray<PLTX::PltxUnicodeString>& names) const;
    /// The visible sub-layer names, appended to `names`; all of them until set.
    virtual void GetVisibleSubLayerNames(PLTX::PltxArray<PLTX::PltxUnicodeString>& names) const;
    virtual void SetVisibleSubLayers(const PLTX::PltxArray<PLTX::PltxUnicodeString>& names);
    /// Sets the sub-layers a web map service layer offers (all visible).
    void SetSubLayerNames(const PLTX::PltxArray<PLTX::PltxUnicodeString>& names);
    virtual bool GetMultiResolution() const { return m_multiResolution; }
    virtual void SetMultiResolution(bool multi) { m_multiResolution = multi; }
    virtual bool GetBackgroundTransparent() const { return m_backgroundTransparent; }
    virtual void SetBackgroundTransparent(bool transparent)
    {
        m_backgroundTransparent = transparent;
    }

    // Image layers.

    virtual bool GetTransparent() const { return m_transparent; }
    virtual void SetTransparent(bool transparent) { m_transparent = transparent; }
    /// The colour drawn clear, packed 32-bit.
    virtual uint32_t GetTransparentColor() const { return m_transparentColor; }
    virtual void SetTransparentColor(uint32_t color) { m_transparentColor = color; }
    virtual unsigned char GetColorTolerance() const { return m_colorTolerance; }
    virtual void SetColorTolerance(unsigned char tolerance) { m_colorTolerance = tolerance; }

    // Vector layers.

    /// Objects loaded per update.
    virtual int GetUpdateSize() const { return m_updateSize; }
    virtual void SetUpdateSize(int size) { m_updateSize = size; }

    // Drawing.

    virtual void SetLoadTextureLOD(unsigned char first, unsigned char second, unsigned char third);
    virtual void SetRenderWithoutTexture(unsigned char without);
    /// Share of the data streamed so far, 0 to 1: 1 once the streaming has ended, whether `Open`
    /// read the data or found it unreadable (junk, refused or too deep), which it logs.
    virtual float GetStreamingProgress() const;
    virtual void
    SetCustomClipPlane(const QZVector3d& first, const QZVector3d& second, const QZVector3d& third);
    virtual void ClearCustomClipPlanes();
    /// Clips the layer by a box geometry (only read); `mode` is passed through.
    virtual void ClipByBox(const QZGeometry* box, int mode);
    /// Reloads what the layer draws (journal).
    virtual void Refresh(bool all);
    /// Brings what the layer draws up to date with the render parameters (journal).
    virtual void Update(QZRenderParam* param);
    /// The layer's settings as an XML document "<Layer3D>"; `version` and `text` are passed
    /// through.
    virtual bool
    ToXML(PLTX::PltxUnicodeString& xml, int version, const PLTX::PltxUnicodeString& text) const;
    /// Reads the settings written by ToXML, or the description of a scene document's layer entry
    /// (root "ovl:Layer": "ovl:Caption", "ovl:Description" and "ovl:Visible", 0 hiding it, each
    /// when present); false (nothing changed) for other text.
    virtual bool FromXML(const PLTX::PltxUnicodeString& xml, int version);
    /// Reads the description of the scene document's layer entry at the main position of
    /// `markup` ("ovl:Caption", "ovl:Description" and "ovl:Visible", as `FromXML` reads them);
    /// moves only its child position. False (nothing changed) when the main element is no
    /// "ovl:Layer".
    bool ReadSceneEntry(QZMarkup& markup);

    // Thematic map.

    /// The layer's thematic map; null without one.
    QZTheme3D* GetTheme3D() const { return m_theme.get(); }
    /// Gives the layer a thematic map, which it owns from then on (null removes it).
    void SetTheme3D(QZTheme3D* theme);
    /// Tells the layer that its thematic map is a graph map, with the graph mode.
    void SetGraphTheme3DMode(int mode);

    // Collection.

    /// The collection holding the layer; null while it is in none.
    QZLayer3Ds* GetLayer3Ds() const { return m_layer3Ds; }

protected:
    /// Reads what a kind takes from a configuration besides what every layer reads; called by
    /// `Open` with the markup at the root element, under the layer's lock. Nothing here.
    virtual void ReadConfigue(QZMarkup& markup);
    /// Holds the layer's lock, for the members a kind fills in ReadConfigue.
    std::unique_lock<std::mutex> LockConfigue() const
    {
        return std::unique_lock<std::mutex>(m_configMutex);
    }
    /// Copies the attribute values of the object selected last into `values`; false without a
    /// selected object that has values.
    bool GetLastSelectedValues(std::vector<PLTX::PltxVariant>& values) const;
    /// The identifiers among `ids` that are in `held`, in their order and with their repeats.
    static std::vector<uint32_t> KeepHeld(const std::vector<uint32_t>& ids,
                                          const std::unordered_set<int>& held);

private:
    friend class QZLayer3Ds;

    struct Object;
    struct Config;
    static bool ReadConfigueFile(QZMarkup& markup, Config& config);
    /// Reads the "ovl:Object" at the child position into `config.objects`: its "ovl:Value"
    /// children in field order and its "ovl:Line" positions. An object whose id is no whole
    /// number of at most nine digits, or is taken, is left out, and a line that does not read,
    /// each with a log record.
    static void ReadObject(QZMarkup& markup, Config& config);
    /// Marks the layer's data unreadable and logs it; false.
    bool Unreadable(const PLTX::PltxUnicodeString& path);
    /// Takes the features read from the KML document or archive at `path`; false
    /// (`Unreadable`) for none.
    bool OpenedKml(const PLTX::PltxUnicodeString& path,
                   std::unique_ptr<QZKmlContainer3D> kml,
                   const PLTX::PltxUnicodeString& key);
    /// Takes what an open read, with the key; `document`, at hand for a configuration, is read
    /// on by `ReadConfigue`.
    void
    Opened(std::unique_ptr<Config> config, QZMarkup* document, const PLTX::PltxUnicodeString& key);
    const std::vector<PLTX::PltxVariant>* LastSelectedValues() const;
    /// What the layer read when opened; an empty record before (under the layer's lock).
    const Config& Configured() const;

    const int m_type;
    /// Set when an `Open` could not read the layer's data; read on any thread.
    std::atomic<bool> m_unreadable{false};
    QZLayer3Ds* m_layer3Ds = nullptr;
    /// Position in the store of the collection holding the layer.
    size_t m_slot = 0;

    mutable std::mutex m_configMutex;
    /// Null until the layer is opened or given sub-layers: a placeholder holds no record.
    std::unique_ptr<Config> m_config;
    PLTX::PltxUnicodeString m_name;
    /// The hash of the name in the collection's name index, set with the name; the collection
    /// reads it under its own lock, which `SetName` holds too while the layer is in one.
    size_t m_nameHash;
    PLTX::PltxUnicodeString m_accessKey;
    PLTX::PltxUnicodeString m_serverURL;

    PLTX::PltxUnicodeString m_caption;
    PLTX::PltxUnicodeString m_description;
    unsigned char m_visible = 1;
    unsigned char m_selectable = 1;
    unsigned char m_editable = 0;
    bool m_alwaysRender = false;
    bool m_autoRelease = false;
    bool m_visibleSubLayersSet = false;
    uint16_t m_viewports = 0xFFFF;
    double m_altitudeMax = 0;
    double m_altitudeMin = 0;
    double m_distanceMax = 0;
    double m_distanceMin = 0;
    double m_opacity = 1.0;
    int m_castShadow = 0;
    bool m_snap = false;
    bool m_swipeEnabled = false;
    PLTX::PltxRect2D m_swipeRegion;
    // Made on first use: most layers of a scene never have their styles or selection asked for.
    std::unique_ptr<QZStyle> m_style3D;
    std::unique_ptr<QZStyle> m_selectStyle;
    /// Set once, under the layer's lock, so that a reader holding the lock sees it whole.
    std::unique_ptr<QZSelection3D> m_selection;
    std::set<int> m_hiddenObjects;
    std::map<int, std::unique_ptr<QZRenderFeature>> m_features;
    PLTX::PltxArray<PLTX::PltxUnicodeString> m_visibleSubLayers;
    bool m_multiResolution = false;
    bool m_backgroundTransparent = false;
    bool m_transparent = false;
    uint32_t m_transparentColor = 0;
    unsigned char m_colorTolerance = 0;
    int m_updateSize = 0;
    std::unique_ptr<QZTheme3D> m_theme;
};

} // namespace QZR
