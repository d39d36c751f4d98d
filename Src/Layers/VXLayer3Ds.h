#pragma once

#include "Base/EngineRows.h"
#include "Base/SceneLink.h"

#include <KoBase/PltxList.h>
#include <KoBase/PltxUnicodeString.h>
#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <firebreath/JSAPIAuto.h>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace QZR
{
class QZLayer3D;
class QZLayer3Ds;
class QZScene3D;
} // namespace QZR

class VXLayer3D;
class VXLayer3DURLParam;
class VXTheme3D;

/// The page's collection of the 3D layers of one scene; it fronts the engine scene's layer
/// collection. The scene object gives it the engine scene when it attaches and takes it back
/// when it detaches; while detached every call gives its failure value.
///
/// It keeps one wrapper per layer it hands out (the wrapper list, newest first), so the page
/// gets the same object for the same layer every time. A scene's layers get theirs when the page
/// first asks for them: until then the collection keeps only a seed telling how to make it. Listed
/// wrappers never own their layers: the engine collection does. Wrappers of layers that are not yet
/// in the scene (a themed layer, a custom map-service layer) own them until "Insert".
///
/// Locks: work on the engine collection that must stay consistent across several calls (insert,
/// removal) holds the engine's layer lock (QZR::SyncLayer3Ds); the wrapper list has a lock of
/// its own, held only while the list itself is read or changed and never while anything else is
/// called, so it may be taken inside the engine lock and from engine threads.
///
/// Event "onGenerateURL"(layer: VXLayer3D, scale: number, row: number, column: number): a custom
/// map-service layer (kind 17) needs the address of a tile: a view of the layer, the tile's scale
/// and its row and column.
class VXLayer3Ds : public FB::JSAPIAuto,
                   public boost::enable_shared_from_this<VXLayer3Ds>,
                   public EngineRows<VXLayer3Ds, QZR::QZLayer3Ds>
{
public:
    VXLayer3Ds();
    ~VXLayer3Ds() override;
    /// Adds the page's listener of "onGenerateURL"; any other name adds nothing (logged).
    void addEventListener(const std::string& name, const FB::JSObjectPtr& listener) override;

    /// The engine scene whose layers the collection fronts; null while detached.
    QZR::QZScene3D* GetQZScene3D() const { return m_scene.GetQZScene3D(); }
    /// Links the collection to the scene object whose engine scene it fronts (an empty link
    /// detaches it).
    void SetScene(const SceneLink& scene) { m_scene = scene; }

    // Script properties and methods.

    /// The wrapper of a layer by name (a text) or index (anything else), made on the first
    /// request for a scene's layer; null for an empty name, an index outside the collection
    /// (these two logged; names are case-sensitive), or a layer that neither has a wrapper nor a
    /// seed.
    boost::shared_ptr<VXLayer3D> get_Item(const FB::variant& key);
    /// Adds a layer from a data service (or, when the server does not answer, from the local
    /// cache) by layer kind (1, 4, 7, 10 from a cache configuration; 2 KML and 102 KMZ from
    /// a file); null when no layer is made. A layer of that name whose wrapper has the same data
    /// name is given back instead. The file is fetched from `<server>/datas/<dataName>/config`
    /// (kinds 1, 4, 7, 10) or `<server>/datas/<dataName>/data/path/<layerName>.kml` (`.kmz`
    /// for 102), `?version=1.0` appended.
    boost::shared_ptr<VXLayer3D> Add(const std::string& server,
                                     const std::string& layerName,
                                     const std::string& dataName,
                                     int layerType);
    /// Releases every engine layer; every wrapper is unbound and the list emptied.
    void RemoveAll();
    /// Removes the layer by name (letter case counts) or index; its wrappers are unbound. False
    /// when there is none, logged as a warning with the name or index given.
    bool RemoveAt(const FB::variant& key);
    /// Puts a layer that its wrapper owns, and that no collection holds, into the engine
    /// collection at the index (the head for 0, the tail past the end); the wrapper then no
    /// longer owns it and is listed. False for a negative index, a wrapper without a layer or
    /// not owning it, and a layer whose name the collection holds.
    bool Insert(const boost::shared_ptr<VXLayer3D>& layer, int index);
    /// Index of the layer of that name; -1 when absent.
    int IndexOf(const std::string& name) const;
    /// "MoveTo", "MoveToTop", "MoveToBottom", "MoveUp", "MoveDown": moves the layer at the index to
    /// the target index, to the top, to the bottom, one up or one down in the drawing order; false
    /// for an index outside the collection, a move past an end, or while detached.
    bool MoveTo(int index, int target);
    bool MoveToTop(int index);
    bool MoveToBottom(int index);
    bool MoveUp(int index);
    bool MoveDown(int index);
    /// A vector layer (kind 10) opened from the cached configuration, named after the data
    /// name ("#n" appended while the name is taken), drawing a copy of the thematic map; not in
    /// the scene and owned by the returned wrapper until "Insert". A configuration the cache no
    /// longer holds is fetched again while the server answers. Null otherwise. A map on a
    /// field the layer lacks is logged (the layer is made, and no object of it is themed).
    boost::shared_ptr<VXLayer3D>
    CreateLayer3DWithTheme3D(const std::string& server,
                             const std::string& layerName,
                             const std::string& dataName,
                             int layerType,
                             const boost::shared_ptr<VXTheme3D>& theme);
    /// Adds the layer the parameter object describes (kind 17: a custom map-service layer, not
    /// yet in the scene); null when none is made.
    boost::shared_ptr<VXLayer3D> CreateLayer3D(const boost::shared_ptr<VXLayer3DURLParam>& param);
    /// Adds an online-map layer (kinds 22 to 24), moved to the bottom unless `keepPosition`;
    /// null otherwise.
    boost::shared_ptr<VXLayer3D> AddOnlineMap(const std::string& name,
                                              int layerType,
                                              const std::string& text1,
                                              const std::string& text2,
                                              bool keepPosition);

    // For other parts of the plug-in.

    /// How the wrapper of a layer of the scene is made when the page first asks for it: its
    /// class, and what it is told besides its layer. It never owns the layer.
    struct WrapperSeed
    {
        boost::shared_ptr<VXLayer3D> (*make)() = nullptr;
        std::string dataName;
        PLTX::PltxUnicodeString configPath;
    };
    /// Keeps the seed of a layer that the engine collection holds (the scene's placeholders and
    /// opened layers), replacing an earlier one.
    void AddWrapperSeed(QZR::QZLayer3D* layer, WrapperSeed seed);
    /// The first listed wrapper of the layer; null when none holds it (a seed is not a wrapper).
    /// Any thread.
    boost::shared_ptr<VXLayer3D> FindWrapperOfLayer(const QZR::QZLayer3D* layer) const;
    /// The first listed wrapper of the layer, else one made from its seed and listed; null when
    /// there is neither. Under the engine layer lock.
    boost::shared_ptr<VXLayer3D> WrapperOfLayer(QZR::QZLayer3D* layer);
    /// Takes the first listed wrapper of the layer off the list and unbinds it, and forgets the
    /// layer's seed; false when no wrapper held it.
    bool RemoveWrapperOfLayer(const QZR::QZLayer3D* layer);
    /// Unbinds every listed wrapper and empties the list; the seeds are forgotten.
    void DetachAllWrappers();
    /// Lists a wrapper at the head (the scene's placeholder layers); it must not own its layer.
    void AddWrapper(const boost::shared_ptr<VXLayer3D>& wrapper);
    /// Refreshes, in list order, every listed layer of type 3, 7, 10 or 15 as its "Refresh" does
    /// and then has the engine collection refresh it as a raster layer (for the snap mode of the
    /// control). Does nothing while detached.
    void RefreshSnapLayers();

    /// The text of "ovl:ConfigueDataTime" in an XML text; "" when there is none.
    static PLTX::PltxUnicodeString ReadConfigueDataTime(const std::string& xml);

    /// A custom map-service layer (kind 17) over a tile cache in the local cache, whose tile
    /// addresses the page gives through "onGenerateURL"; owned by the returned wrapper, not yet
    /// in the scene. Null when the description is incomplete or the layer does not open.
    boost::shared_ptr<VXLayer3D>
    CreateCustomServiceLayer(const boost::shared_ptr<VXLayer3DURLParam>& param);
    /// The engine's tile-URL function; the user value is the collection's registry number. On
    /// the browser thread the event is fired at once, from other threads it is posted there.
    static void
    OnGenerateURL(uint64_t userValue, QZR::QZLayer3D* layer, double scale, int row, int column);
    /// Fires "onGenerateURL" with the wrapper, the scale, the row and the column.
    void
    FireGenerateURL(const boost::shared_ptr<VXLayer3D>& layer, double scale, int row, int column);

    /// "Count": the number of layers in the engine collection.
    /// "IsVisible": whether the collection as a whole is drawn.

private:
    QZR::QZLayer3Ds* EngineLayers() const;
    void ListAtHead(const boost::shared_ptr<VXLayer3D>& wrapper);
    // The first listed wrapper of the layer; under the list lock.
    boost::shared_ptr<VXLayer3D> ListedWrapperOf(const QZR::QZLayer3D* layer) const;
    boost::shared_ptr<VXLayer3D> WrapListed(QZR::QZLayer3D* layer,
                                            const boost::shared_ptr<VXLayer3D>& wrapper,
                                            const std::string& dataName);
    int IndexOfKey(const FB::variant& key) const;
    void AnswerTileRequest(QZR::QZLayer3D* layer, double scale, int row, int column);
    uint64_t CallbackNumber();

    SceneLink m_scene;
    mutable std::mutex m_listMutex;
    PLTX::PltxList<boost::shared_ptr<VXLayer3D>> m_listLayers;
    // The first listed wrapper of each layer, by the layer it held when listed (a listed wrapper
    // keeps its layer until it is unbound), so that a look-up does not read the whole list.
    // Wrappers listed without a layer are counted; while there are any, look-ups read the list.
    // Under the list lock.
    std::unordered_map<const QZR::QZLayer3D*, boost::shared_ptr<VXLayer3D>> m_firstListed;
    size_t m_listedWithoutLayer = 0;
    // The seeds of layers without a wrapper yet, in the order they came, each with its layer
    // and the layer's serial, which tells a layer from a later one at the same address. A seed
    // taken or forgotten keeps its place without a layer until the seeds are packed. Under the
    // list lock.
    struct Seeded
    {
        const QZR::QZLayer3D* layer = nullptr;
        uint64_t serial = 0;
        WrapperSeed seed;
    };
    // The seed of the layer; null when it has none. Places the seeds added since the last
    // look-up in the table first.
    Seeded* FindSeed(const QZR::QZLayer3D* layer);
    // Takes a found seed out of the table; its place keeps no layer.
    void ForgetSeed(Seeded& seeded);
    // Places the seeds added since the last look-up in the table, a later seed of a layer
    // replacing an earlier one; packs the seeds first when most places keep no layer.
    void PlaceNewSeeds();
    // Where the search for the layer's slot starts.
    size_t SeedHomeOf(const QZR::QZLayer3D* layer) const;
    // The table slot of the layer, else the free slot where it would go.
    uint32_t& SeedSlotOf(const QZR::QZLayer3D* layer);

    // A scene seeds thousands of layers in one walk: adding one only appends it, and the table
    // that finds seeds by layer (open addressing, the place of each seed plus one, 0 for a free
    // slot; a power of two long and at most half full) is brought up to date by the first
    // look-up after.
    std::vector<Seeded> m_seeds;
    std::vector<uint32_t> m_seedSlots;
    // Seeds placed in the table so far (a prefix of the list), and seeds the table finds.
    size_t m_seedsPlaced = 0;
    size_t m_seedsFound = 0;
    boost::shared_ptr<VXLayer3D> m_tileCallbackLayer;
    uint64_t m_nCallbackNumber = 0;

    friend class EngineRows<VXLayer3Ds, QZR::QZLayer3Ds>;
    QZR::QZLayer3Ds* GetEngine() const { return EngineLayers(); }
};
