#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZObject.h>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace QZR
{
class QZLayer3D;
class QZLayerURLParameter;

/// The 3D layers of a scene in drawing order, index 0 first. The scene makes the collection and
/// deletes it with itself; the collection owns its layers and deletes them when they are
/// released or removed with release, and when it dies.
///
/// New layers go to index 0. A layer is in at most one collection (`QZLayer3D::GetLayer3Ds`).
///
/// Every call takes the collection's lock, a recursive mutex that `SyncLayer3Ds` holds across
/// several calls: code that works on the collection, or on a layer of it, from another thread
/// (a download thread opening a placeholder layer) holds SyncLayer3Ds for the whole work, so
/// the layer is neither removed nor released under it. Lock order: a caller's own locks first,
/// then SyncLayer3Ds, then the layer's own lock (taken inside the layer's calls).
class QZLayer3Ds : public QZObject, public QZInstanceCounter<QZLayer3Ds>
{
public:
    QZLayer3Ds();
    ~QZLayer3Ds() override;
    QZLayer3Ds(const QZLayer3Ds&) = delete;
    QZLayer3Ds& operator=(const QZLayer3Ds&) = delete;

    int GetCount() const;
    /// Whether the collection as a whole is drawn; true when made.
    bool GetVisible() const;
    void SetVisible(bool visible);

    /// Index of the first layer of that name (exact comparison); -1 when there is none.
    int FindName(const PLTX::PltxUnicodeString& name) const;
    /// The first layer of that name; null when there is none.
    QZLayer3D* GetLayer(const PLTX::PltxUnicodeString& name) const;
    /// The layer at the index; null outside 0 to GetCount() - 1.
    QZLayer3D* GetLayerAt(int index) const;

    /// Adds a KML (".kml") or KMZ (".kmz") file as a layer of kind 2 named after the file's
    /// title; null when the file does not open. Recorded in the call journal.
    QZLayer3D* AddLayer(const PLTX::PltxUnicodeString& path);
    /// Adds the KML file at `path` as `AddLayer(path)` does, reading a KML document (not a KMZ
    /// archive) from `bytes`, which hold that file and which it takes over, instead of the file.
    /// The bytes are read first, and then `keep` is asked, for a document whose layer is wanted
    /// only if something done meanwhile succeeds: when `keep` answers false, null, and nothing of
    /// the read stays, neither a layer nor a call journal entry nor a log record. `keep` is asked
    /// on the calling thread, and what it logs is written at once.
    QZLayer3D* AddLayer(const PLTX::PltxUnicodeString& path,
                        std::string&& bytes,
                        const std::function<bool()>& keep);
    /// Adds a layer of the kind named `name` that opens its cache configuration at `path` with
    /// `key`; null (nothing added) for a kind without a layer class or a configuration that does
    /// not open. With `open` false the layer is added unopened, as a placeholder that is opened
    /// later with QZLayer3D::Open under SyncLayer3Ds. `text` is passed through. Recorded in the
    /// call journal (without the key).
    QZLayer3D* AddLayer(int kind,
                        const PLTX::PltxUnicodeString& path,
                        const PLTX::PltxUnicodeString& key,
                        const PLTX::PltxUnicodeString& name,
                        const PLTX::PltxUnicodeString& text,
                        bool open);
    /// Adds a layer described by the record (kind, names, address; the layers ID of a web map
    /// service names its sub-layers, separated by ","); fills the record's local cache path
    /// (cache folder + "URLLayers/" + layer name + "/", "" without a cache folder). Null for a
    /// kind without a layer class. Recorded in the call journal.
    QZLayer3D* AddLayer(QZLayerURLParameter& parameter);
    /// Puts a layer that is in no collection into this one: at the head for index 0 or below,
    /// before the layer at the index, at the tail for an index of GetCount() or more. The
    /// collection owns it from then on. False (nothing changed) for null or a layer already in
    /// a collection.
    bool InsertLayer(QZLayer3D* layer, int index);

    /// Takes the layer at the index out; with `release` not 0 it is deleted, else the caller
    /// owns it from then on. False outside the range. Recorded in the call journal.
    bool RemoveAt(int index, int release);
    /// Deletes every layer. Recorded in the call journal.
    void Release();

    /// Moves the layer at `index` to `target`; false when either is outside the range.
    bool MoveTo(int index, int target);
    /// Moves the layer at the index to index 0; false outside the range.
    bool MoveTop(int index);
    /// Moves the layer at the index to the last index; false outside the range.
    bool MoveBottom(int index);
    /// Moves the layer at the index one place toward index 0; false outside the range or at 0.
    bool MoveUp(int index);
    /// Moves the layer one place toward the last index; false outside the range or at the last.
    bool MoveDown(int index);

    /// Draws the layer's raster again (for snapping to it); false for a layer not in the
    /// collection. Recorded in the call journal.
    bool RefreshRasterLayer(QZLayer3D* layer);

    /// The folder below which layers made from records keep their caches ("" when not set).
    void SetCacheDirectory(const PLTX::PltxUnicodeString& folder);
    PLTX::PltxUnicodeString GetCacheDirectory() const;

    /// Makes the layer (in the collection or one of the scene's own) the one the user edits;
    /// null for none. Recorded in the call journal.
    void SetCurrentLayer(QZLayer3D* layer);
    /// The layer set last by SetCurrentLayer; null when made.
    QZLayer3D* GetCurrentLayer() const;

private:
    friend class SyncLayer3Ds;

    friend class QZLayer3D;

    QZLayer3D* m_currentLayer = nullptr;

    /// The hash a name is indexed by.
    static size_t HashOf(const PLTX::PltxUnicodeString& name);
    int IndexOf(const QZLayer3D* layer) const;
    QZLayer3D* Adopt(QZLayer3D* layer, int index);
    /// `AddLayer(path)`, reading the file.
    QZLayer3D* AddKmlLayer(const PLTX::PltxUnicodeString& path);
    /// Gives the layers stored from `first` on their store positions again.
    void Renumber(size_t first);
    /// Puts a layer of the collection into the name index under its name.
    void Index(QZLayer3D* layer);
    /// Takes a layer out of the name index; called before its name changes, as the index views
    /// the layer's own name.
    void Unindex(QZLayer3D* layer);

    mutable std::recursive_mutex m_mutex;
    /// The layers from the last index to index 0, so that a new layer at index 0 is appended;
    /// each layer knows its position here (QZLayer3D::m_slot).
    std::vector<QZLayer3D*> m_layers;
    /// One place of the name index: a layer with the hash of its name; empty without a layer.
    struct NameSlot
    {
        size_t hash = 0;
        QZLayer3D* layer = nullptr;
    };
    /// Where a hash starts its search in the name index.
    size_t HomeOf(size_t hash) const { return hash & (m_names.size() - 1); }
    /// Puts the layer at the first empty place from its home on.
    void Place(size_t hash, QZLayer3D* layer);
    /// The layers by name, in no order: open addressing over a power of two of places, at most
    /// half of them taken, every layer reachable from its home without an empty place between.
    /// A look-up hashes the name it is given once, reads the places of one short run side by
    /// side, and compares the names only of layers whose hash is the same.
    std::vector<NameSlot> m_names;
    size_t m_namedLayers = 0;
    bool m_visible = true;
    PLTX::PltxUnicodeString m_cacheDirectory;
};

/// Holds a layer collection's lock for its lifetime (nothing for null): the engine's layer
/// lock, taken by code that works on a collection or its layers across several calls.
class SyncLayer3Ds
{
public:
    explicit SyncLayer3Ds(QZLayer3Ds* layers);
    ~SyncLayer3Ds();
    SyncLayer3Ds(const SyncLayer3Ds&) = delete;
    SyncLayer3Ds& operator=(const SyncLayer3Ds&) = delete;

private:
    QZLayer3Ds* m_layers;
};

} // namespace QZR
