/*
 * Keeps an ordered collection of 3D layers that owns its layers and guards them with one recursive
 * mutex. Public index 0 is the top layer and the last element of the store. The AddLayer variants
 * make a layer through QZLayer3DManager, open or set it up, and pass it to Adopt. Adopt inserts
 * the layer, renumbers each layer's m_slot and enters the layer in an open-addressed name index
 * that FindName probes. RemoveAt and the Move methods keep m_slot current, so reordering never
 * touches the name index. SyncLayer3Ds lets outside code hold the same lock across several calls.
 */
#include "QZKmlReader.h"

#include <KoBase/PltxArray.h>
#include <KoBase/QZCallJournal.h>
#include <KoBase/QZOpenTable.h>
#include <KoScene/QZKmlContainer3D.h>
#include <KoScene/QZLayer3D.h>
#include <KoScene/QZLayer3DManager.h>
#include <KoScene/QZLayer3Ds.h>
#include <KoScene/QZLayerURLParameter.h>
#include <KoToolkit/QZLogFile.h>
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

using PLTX::PltxUnicodeString;

namespace QZR
{
namespace
{
using Lock = std::lock_guard<std::recursive_mutex>;

/// Places of a name index when its first layer comes.
constexpr size_t kFirstNamePlaces = 16;

// The length test keeps Right from being asked for more characters than the text has. The compare
// ignores case, so "Roads.KML" matches u".kml".
bool EndsWithNoCase(const PltxUnicodeString& text, const char16_t* ending)
{
    const PltxUnicodeString wanted(ending);
    return text.GetLength() >= wanted.GetLength() &&
           text.Right(wanted.GetLength()).CompareNoCase(wanted) == 0;
}

/// The file title of a path: after its last "/" and before its last ".".
PltxUnicodeString TitleOf(const PltxUnicodeString& path)
{
    PltxUnicodeString name = path.Mid(path.ReverseFind(u'/') + 1);
    const int dot = name.ReverseFind(u'.');
    // For "maps/city.kml" the name is "city.kml", the dot is at 4 and the title is "city". A name
    // whose only dot is its first character, such as ".kml", is kept whole because the dot must be
    // past 0.
    return dot > 0 ? name.Left(dot) : name;
}
} // namespace

QZLayer3Ds::QZLayer3Ds() = default;

// Equal names give equal hashes, so every layer with one name lies on one probe run. FindName
// still compares the text, because different names can share a hash.
size_t QZLayer3Ds::HashOf(const PltxUnicodeString& name)
{
    return std::hash<std::u16string_view>()(name.str());
}

QZLayer3Ds::~QZLayer3Ds()
{
    Release();
}

int QZLayer3Ds::GetCount() const
{
    Lock lock(m_mutex);
    return static_cast<int>(m_layers.size());
}

bool QZLayer3Ds::GetVisible() const
{
    Lock lock(m_mutex);
    return m_visible;
}

void QZLayer3Ds::SetVisible(bool visible)
{
    Lock lock(m_mutex);
    m_visible = visible;
}

// Returns the public index of the topmost layer with this name, or -1. Duplicate names are
// allowed, so every match in the probe run is checked and the largest store slot is kept. With
// matches at store slots 1 and 4 of six layers, slot 4 wins and the result is 6 - 1 - 4 = 1.
int QZLayer3Ds::FindName(const PltxUnicodeString& name) const
{
    Lock lock(m_mutex);
    // With nothing indexed, the name table may have no places at all, and the mask below would
    // then wrap to the largest size_t.
    if (m_namedLayers == 0)
        return -1;
    // Names change only under the collection's lock, which is held: they are read in place.
    const size_t hash = HashOf(name);
    const size_t mask = m_names.size() - 1;
    bool found = false;
    // The first by index is the last in the store.
    size_t slot = 0;
    // The probe ends at the first empty place. Index keeps the table at most half full, so an
    // empty place always exists and the loop ends.
    for (size_t at = HomeOf(hash); m_names[at].layer; at = (at + 1) & mask)
    {
        const NameSlot& place = m_names[at];
        if (place.hash == hash && place.layer->m_name.str() == name.str())
        {
            slot = found ? std::max(slot, place.layer->m_slot) : place.layer->m_slot;
            found = true;
        }
    }
    return found ? static_cast<int>(m_layers.size() - 1 - slot) : -1;
}

QZLayer3D* QZLayer3Ds::GetLayer(const PltxUnicodeString& name) const
{
    Lock lock(m_mutex);
    // An unknown name gives -1, which GetLayerAt turns into null.
    return GetLayerAt(FindName(name));
}

QZLayer3D* QZLayer3Ds::GetLayerAt(int index) const
{
    Lock lock(m_mutex);
    if (index < 0 || static_cast<size_t>(index) >= m_layers.size())
        return nullptr;
    // Public indices count from the top: with three layers, index 0 reads store slot 2 and index 2
    // reads slot 0.
    return m_layers[m_layers.size() - 1 - static_cast<size_t>(index)];
}

void QZLayer3Ds::SetCurrentLayer(QZLayer3D* layer)
{
    QZCallJournal::Record(std::string("QZLayer3Ds::SetCurrentLayer(") + (layer ? "layer" : "null") +
                          ")");
    Lock lock(m_mutex);
    m_currentLayer = layer;
}

QZLayer3D* QZLayer3Ds::GetCurrentLayer() const
{
    Lock lock(m_mutex);
    return m_currentLayer;
}

// Takes no lock of its own, so the caller must already hold m_mutex. The result is a public index,
// counted from the top.
int QZLayer3Ds::IndexOf(const QZLayer3D* layer) const
{
    const auto it = std::find(m_layers.begin(), m_layers.end(), layer);
    return it == m_layers.end() ? -1 : static_cast<int>(m_layers.end() - it - 1);
}

// The caller must hold m_mutex. The index is clamped to 0..size and turned into a store slot: with
// three layers, index 0 gives slot 3 (appended, now on top) and index 5 clamps to 3, giving slot 0
// (the bottom). Every layer from that slot on shifts, so Renumber restores their m_slot before
// FindName can read them.
QZLayer3D* QZLayer3Ds::Adopt(QZLayer3D* layer, int index)
{
    const size_t at = index <= 0 ? 0 : std::min(static_cast<size_t>(index), m_layers.size());
    const size_t slot = m_layers.size() - at;
    m_layers.insert(m_layers.begin() + static_cast<std::ptrdiff_t>(slot), layer);
    Renumber(slot);
    Index(layer);
    // Marking the owner is what makes InsertLayer refuse this layer a second time.
    layer->m_layer3Ds = this;
    return layer;
}

// Each layer's m_slot must equal its position in m_layers, because FindName and RemoveAt read it
// instead of searching.
void QZLayer3Ds::Renumber(size_t first)
{
    for (size_t slot = first; slot < m_layers.size(); ++slot)
        m_layers[slot]->m_slot = slot;
}

void QZLayer3Ds::Place(size_t hash, QZLayer3D* layer)
{
    // The mask wrap needs the table size to be a power of two; 16 and its doublings always are.
    const size_t mask = m_names.size() - 1;
    size_t at = HomeOf(hash);
    while (m_names[at].layer)
        at = (at + 1) & mask;
    m_names[at] = NameSlot{hash, layer};
}

void QZLayer3Ds::Index(QZLayer3D* layer)
{
    const size_t hash = layer->m_nameHash;
    // Grows before a new entry would make the table more than half full. The first layer gives 2 >
    // 0, so kFirstNamePlaces places are made. With 16 places, the ninth layer gives (8 + 1) * 2 =
    // 18 > 16, so the table becomes 32 places and every entry is placed again.
    if ((m_namedLayers + 1) * 2 > m_names.size())
    {
        std::vector<NameSlot> old(std::max<size_t>(kFirstNamePlaces, m_names.size() * 2));
        old.swap(m_names);
        for (const NameSlot& place : old)
        {
            if (place.layer)
                Place(place.hash, place.layer);
        }
    }
    Place(hash, layer);
    // Adopt indexes every layer, named or not, so this counts all adopted layers.
    ++m_namedLayers;
}

void QZLayer3Ds::Unindex(QZLayer3D* layer)
{
    if (m_namedLayers == 0)
        return;
    const size_t hash = layer->m_nameHash;
    const size_t mask = m_names.size() - 1;
    size_t hole = HomeOf(hash);
    // Matches the exact layer, not just its hash. Removing one of two same-named layers therefore
    // leaves the other indexed, and a layer that is not found leaves the table unchanged.
    while (m_names[hole].layer && m_names[hole].layer != layer)
        hole = (hole + 1) & mask;
    if (!m_names[hole].layer)
        return;
    // Emptying the place alone would cut the probe run for entries placed after it. The helper is
    // given the test for a filled place and each entry's home so that it can close the gap.
    QZR::FreeSlotAndCloseGap(
        m_names,
        hole,
        [](const NameSlot& place) { return place.layer != nullptr; },
        [this](const NameSlot& place) { return HomeOf(place.hash); });
    --m_namedLayers;
}

QZLayer3D* QZLayer3Ds::AddLayer(const PltxUnicodeString& path)
{
    // A path-only add goes through AddKmlLayer, so only .kml and .kmz paths make a layer.
    return AddKmlLayer(path);
}

QZLayer3D* QZLayer3Ds::AddLayer(const PltxUnicodeString& path,
                                std::string&& bytes,
                                const std::function<bool()>& keep)
{
    // The records of the read wait for the answer of `keep`, and then come where the read
    // would have written them had it come after the layer was made.
    QZLogFile::Hold held;
    // Only .kml paths are parsed from the bytes. For other paths the bytes stay unused and
    // AddKmlLayer opens the path itself.
    const bool document = EndsWithNoCase(path, u".kml");
    std::unique_ptr<QZKmlContainer3D> kml =
        document ? QZKmlReader::ReadBytes(std::move(bytes), path) : nullptr;
    held.Stop();
    if (!keep())
    {
        held.Drop();
        return nullptr;
    }
    if (!document)
        return AddKmlLayer(path);
    QZCallJournal::Record("QZLayer3Ds::AddLayer(" + path.ToStd() + ")");
    // Kind 2 is the maker table's KML kind. When no layer comes back, the held log records are
    // dropped.
    std::unique_ptr<QZLayer3D> layer(QZLayer3DManager::CreateLayer3D(2));
    if (!layer)
    {
        held.Drop();
        return nullptr;
    }
    QZCallJournal::Record("QZLayer3D::Open(" + path.ToStd() + ")");
    held.Release();
    // On a failed open the unique_ptr deletes the layer, and nothing is adopted.
    if (!layer->OpenedKml(path, std::move(kml), PltxUnicodeString()))
        return nullptr;
    layer->SetName(TitleOf(path));
    Lock lock(m_mutex);
    return Adopt(layer.release(), 0);
}

QZLayer3D* QZLayer3Ds::AddKmlLayer(const PltxUnicodeString& path)
{
    QZCallJournal::Record("QZLayer3Ds::AddLayer(" + path.ToStd() + ")");
    // The call is journaled even when the path is rejected. The suffix test ignores case, so
    // "Roads.KMZ" is accepted.
    if (!EndsWithNoCase(path, u".kml") && !EndsWithNoCase(path, u".kmz"))
        return nullptr;
    std::unique_ptr<QZLayer3D> layer(QZLayer3DManager::CreateLayer3D(2));
    if (!layer || !layer->Open(path, PltxUnicodeString()))
        return nullptr;
    layer->SetName(TitleOf(path));
    Lock lock(m_mutex);
    return Adopt(layer.release(), 0);
}

QZLayer3D* QZLayer3Ds::AddLayer(int kind,
                                const PltxUnicodeString& path,
                                const PltxUnicodeString& key,
                                const PltxUnicodeString& name,
                                const PltxUnicodeString& text,
                                bool open)
{
    QZCallJournal::Record("QZLayer3Ds::AddLayer(" + std::to_string(kind) + "," + path.ToStd() +
                          "," + name.ToStd() + "," + text.ToStd() + "," +
                          (open ? "true" : "false") + ")");
    std::unique_ptr<QZLayer3D> layer(QZLayer3DManager::CreateLayer3D(kind));
    if (!layer)
        return nullptr;
    // With open true, a failed Open deletes the layer. With open false the path is not used; only
    // the access key is stored.
    if (open && !layer->Open(path, key))
        return nullptr;
    if (!open)
        layer->SetAccessKey(key);
    layer->SetName(name);
    Lock lock(m_mutex);
    return Adopt(layer.release(), 0);
}

QZLayer3D* QZLayer3Ds::AddLayer(QZLayerURLParameter& parameter)
{
    QZCallJournal::Record("QZLayer3Ds::AddLayer(record " + std::to_string(parameter.m_nLayerType) +
                          "," + parameter.m_strLayerName.ToStd() + "," +
                          std::to_string(parameter.m_bFlag) + ")");
    std::unique_ptr<QZLayer3D> layer(QZLayer3DManager::CreateLayer3D(parameter.m_nLayerType));
    if (!layer)
        return nullptr;
    layer->SetName(parameter.m_strLayerName);
    layer->SetServerURL(parameter.m_strURL);
    if (!parameter.m_strLayersID.IsEmpty())
    {
        PLTX::PltxArray<PltxUnicodeString> names;
        // m_strLayersID is a comma-separated list, and each part becomes a sub-layer name.
        parameter.m_strLayersID.Split(PltxUnicodeString(u","), names, false);
        layer->SetSubLayerNames(names);
    }
    Lock lock(m_mutex);
    // The local cache path is written back into the record under the lock. A cache folder
    // "D:/tiles/" and the name "roads" give "D:/tiles/URLLayers/roads/". No separator is added, so
    // the folder must end with one. With no cache folder the path is empty.
    parameter.m_strLocalCachePath =
        m_cacheDirectory.IsEmpty()
            ? PltxUnicodeString()
            : m_cacheDirectory + u"URLLayers/" + parameter.m_strLayerName + u"/";
    return Adopt(layer.release(), 0);
}

bool QZLayer3Ds::InsertLayer(QZLayer3D* layer, int index)
{
    Lock lock(m_mutex);
    // Refuses null and any layer already owned by a collection. On success this collection owns
    // the layer and deletes it in Release.
    if (!layer || layer->m_layer3Ds)
        return false;
    Adopt(layer, index);
    return true;
}

bool QZLayer3Ds::RemoveAt(int index, int release)
{
    // A nonzero release deletes the layer. Zero leaves it to the caller, detached so that
    // InsertLayer can take it again.
    QZCallJournal::Record("QZLayer3Ds::RemoveAt(" + std::to_string(index) + "," +
                          std::to_string(release) + ")");
    QZLayer3D* layer = nullptr;
    {
        Lock lock(m_mutex);
        layer = GetLayerAt(index);
        if (!layer)
            return false;
        const size_t slot = layer->m_slot;
        m_layers.erase(m_layers.begin() + static_cast<std::ptrdiff_t>(slot));
        // Slots after the erased one shift down by one, so they are renumbered before the name
        // entry is removed.
        Renumber(slot);
        Unindex(layer);
        layer->m_layer3Ds = nullptr;
        if (release)
            delete layer;
    }
    return true;
}

void QZLayer3Ds::Release()
{
    QZCallJournal::Record("QZLayer3Ds::Release");
    Lock lock(m_mutex);
    std::vector<QZLayer3D*> layers;
    // Swapping first leaves m_layers empty while the layers are deleted. The name places keep
    // their size but are emptied.
    layers.swap(m_layers);
    std::fill(m_names.begin(), m_names.end(), NameSlot());
    m_namedLayers = 0;
    for (QZLayer3D* layer : layers)
        delete layer;
}

bool QZLayer3Ds::MoveTo(int index, int target)
{
    Lock lock(m_mutex);
    const int count = GetCount();
    if (index < 0 || index >= count || target < 0 || target >= count)
        return false;
    // Both indices are public and are turned into store positions. MoveTo(2, 0) with four layers
    // gives from 1 and to 3: the first rotate carries slot 1 to slot 3 and shifts slots 2 and 3
    // down by one, making that layer the top. Only m_slot changes, so the name index needs no
    // update.
    const auto from = m_layers.begin() + (count - 1 - index);
    const auto to = m_layers.begin() + (count - 1 - target);
    if (from < to)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
    Renumber(static_cast<size_t>(std::min(from, to) - m_layers.begin()));
    return true;
}

bool QZLayer3Ds::MoveTop(int index)
{
    return MoveTo(index, 0);
}

bool QZLayer3Ds::MoveBottom(int index)
{
    // Locking before GetCount keeps the count from changing before the move. The mutex is
    // recursive, so MoveTo can lock again.
    Lock lock(m_mutex);
    return MoveTo(index, GetCount() - 1);
}

bool QZLayer3Ds::MoveUp(int index)
{
    // MoveTo rejects an index past the end; this test only keeps index - 1 from going negative.
    return index > 0 && MoveTo(index, index - 1);
}

bool QZLayer3Ds::MoveDown(int index)
{
    Lock lock(m_mutex);
    return index >= 0 && index < GetCount() - 1 && MoveTo(index, index + 1);
}

bool QZLayer3Ds::RefreshRasterLayer(QZLayer3D* layer)
{
    Lock lock(m_mutex);
    // Checks only that the layer belongs to this collection and journals it. It returns false for
    // null or for a layer of another collection.
    if (!layer || IndexOf(layer) < 0)
        return false;
    QZCallJournal::Record("QZLayer3Ds::RefreshRasterLayer(" + layer->GetName().ToStd() + ")");
    return true;
}

void QZLayer3Ds::SetCacheDirectory(const PltxUnicodeString& folder)
{
    Lock lock(m_mutex);
    m_cacheDirectory = folder;
}

PltxUnicodeString QZLayer3Ds::GetCacheDirectory() const
{
    Lock lock(m_mutex);
    return m_cacheDirectory;
}

SyncLayer3Ds::SyncLayer3Ds(QZLayer3Ds* layers) : m_layers(layers)
{
    // Holds the collection's recursive mutex for the holder's lifetime, so one thread can make
    // several calls as one step. A null collection takes no lock.
    if (m_layers)
        m_layers->m_mutex.lock();
}

SyncLayer3Ds::~SyncLayer3Ds()
{
    if (m_layers)
        m_layers->m_mutex.unlock();
}

} // namespace QZR
