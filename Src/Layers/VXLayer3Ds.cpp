#include "Layers/VXLayer3Ds.h"

#include "Base/CollectionKey.h"
#include "Base/EngineCodes.h"
#include "Base/InstanceRegistry.h"
#include "Base/MessageLog.h"
#include "Base/PageEvents.h"
#include "Conversions.h"
#include "Disk/CacheBudget.h"
#include "Disk/CachePaths.h"
#include "GlobalConstants.h"
#include "Layers/VXLayer3D.h"
#include "Layers/VXLayer3DOSGBFile.h"
#include "Layers/VXLayer3DVolumeFile.h"
#include "Requests/CacheConfigueFile.h"
#include "Requests/VXCacheConfigue.h"
#include "Requests/VXLayer3DURLParam.h"
#include "Services/CacheAccessKeys.h"
#include "Services/LayerKinds.h"
#include "Services/ServerAccess.h"
#include "Services/VXSupportTools.h"
#include "Themes/VXTheme3D.h"

#include <KoBase/PltxArray.h>
#include <KoBase/QZObject.h>
#include <KoBase/QZOpenTable.h>
#include <KoCacheFile/QZMapCacheFile.h>
#include <KoLayer3DFile/QZLayer3DFile.h>
#include <KoMapServiceStub/QZCustomMapServiceParams.h>
#include <KoMapServiceStub/QZCustomMapServiceStub.h>
#include <KoMapServiceStub/QZMapServiceParamsManager.h>
#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoScene/QZLayer3D.h>
#include <KoScene/QZLayer3DManager.h>
#include <KoScene/QZLayer3Ds.h>
#include <KoScene/QZLayerURLParameter.h>
#include <KoScene/QZScene3D.h>
#include <KoScene/QZTheme3D.h>
#include <KoStream/QZFile.h>
#include <KoTheme3DBase/QZTheme3DBaseFactory.h>
#include <KoToolkit/QZLocalFile.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZMarkup.h>
#include <KoToolkit/QZStringEx.h>
#include <algorithm>
#include <atomic>
#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>
#include <cctype>
#include <firebreath/BrowserThread.h>
#include <map>
#include <memory>
#include <optional>
#include <vector>

using PLTX::PltxUnicodeString;
using QZR::QZFile;

namespace
{
using Types = VXSupportTools;

/// The code logged with the path of a layer file that does not open.
const PltxUnicodeString kLayerDidNotOpen(u"EAe004");
/// Layer types the snap mode refreshes.
constexpr int kSnapTypes[] = {
    3, LayerKinds::VXLayer3DModel, LayerKinds::VXLayer3DVector, LayerKinds::VXLayer3DOSGB};

PltxUnicodeString Trimmed(const std::string& text)
{
    PltxUnicodeString value = StdStringToUnicode(text);
    value.Trim();
    return value;
}

/// Kinds that "Add" opens from a cache configuration. Volume layers have no configuration file
/// in the cache layout, so "Add" makes none.
bool IsConfigueKind(int type)
{
    return type == LayerKinds::VXLayer3DImageFile || type == LayerKinds::VXLayer3DGEImage ||
           type == LayerKinds::VXLayer3DModel || type == LayerKinds::VXLayer3DVector;
}

bool IsKmlKind(int type)
{
    return type == LayerKinds::VXLayer3DKML || type == LayerKinds::VXLayer3DKMZ;
}

/// Fetches the configuration of the data from the server over the cached one at `configPath`
/// (replaced only once the new one has arrived whole and reads); the address fetched, or nothing
/// for a failed download or one that does not read, which leaves its one record.
std::optional<PltxUnicodeString> FetchConfigue(const PltxUnicodeString& server,
                                               const PltxUnicodeString& data,
                                               const PltxUnicodeString& configPath)
{
    const PltxUnicodeString url = QZR::QZGeoSpatialDownloadRequest::UrlGetDataConfig(
        server, data, PltxUnicodeString(), PltxUnicodeString(), 1.0);
    if (!ServerAccess::FetchReadableToCache(url, configPath, QZR::QZLocalFile::kDefaultMaxBytes))
        return std::nullopt;
    return url;
}

} // namespace

VXLayer3Ds::VXLayer3Ds()
{
    using S = VXLayer3Ds;
    using E = QZR::QZLayer3Ds;
    registerClassMembers<S>(
        [](auto& r)
        {
            // "Count": the number of layers in the engine collection.
            r.Get("Count", &S::Read<&E::GetCount>);
            // "IsVisible": whether the collection as a whole is drawn.
            r.GetSet("IsVisible", &S::Read<&E::GetVisible>, &S::Write<&E::SetVisible>);
            r.Method("get_Item", &S::get_Item);
            r.Method("Add", &S::Add);
            r.Method("RemoveAll", &S::RemoveAll);
            r.Method("RemoveAt", &S::RemoveAt);
            r.Method("Insert", &S::Insert);
            r.Method("IndexOf", &S::IndexOf);
            r.Method("MoveTo", &S::MoveTo);
            r.Method("MoveToTop", &S::MoveToTop);
            r.Method("MoveToBottom", &S::MoveToBottom);
            r.Method("MoveUp", &S::MoveUp);
            r.Method("MoveDown", &S::MoveDown);
            r.Method("CreateLayer3DWithTheme3D", &S::CreateLayer3DWithTheme3D);
            r.Method("CreateLayer3D", &S::CreateLayer3D);
            r.Method("AddOnlineMap", &S::AddOnlineMap);
        });
}

void VXLayer3Ds::addEventListener(const std::string& name, const FB::JSObjectPtr& listener)
{
    if (IsPageEvent({"onGenerateURL"}, name, "the layer collection"))
        FB::JSAPIAuto::addEventListener(name, listener);
}

VXLayer3Ds::~VXLayer3Ds()
{
    if (m_nCallbackNumber)
        InstanceRegistry<VXLayer3Ds>::Remove(m_nCallbackNumber);
    std::lock_guard<std::mutex> lock(m_listMutex);
    m_listLayers.RemoveAll();
    m_firstListed.clear();
}

QZR::QZLayer3Ds* VXLayer3Ds::EngineLayers() const
{
    QZR::QZScene3D* scene = GetQZScene3D();
    return scene ? scene->GetLayer3Ds() : nullptr;
}

// The wrapper list.

void VXLayer3Ds::ListAtHead(const boost::shared_ptr<VXLayer3D>& wrapper)
{
    QZR::QZLayer3D* layer = wrapper->GetQZLayer3D();
    std::lock_guard<std::mutex> lock(m_listMutex);
    m_listLayers.AddHead(wrapper);
    if (layer)
        m_firstListed[layer] = wrapper;
    else
        ++m_listedWithoutLayer;
}

boost::shared_ptr<VXLayer3D> VXLayer3Ds::ListedWrapperOf(const QZR::QZLayer3D* layer) const
{
    if (m_listedWithoutLayer == 0)
    {
        const auto it = m_firstListed.find(layer);
        if (it == m_firstListed.end() || it->second->GetQZLayer3D() != layer)
            return nullptr;
        return it->second;
    }
    for (const auto& wrapper : m_listLayers.List())
    {
        if (wrapper->GetQZLayer3D() == layer)
            return wrapper;
    }
    return nullptr;
}

void VXLayer3Ds::AddWrapper(const boost::shared_ptr<VXLayer3D>& wrapper)
{
    if (wrapper)
        ListAtHead(wrapper);
}

boost::shared_ptr<VXLayer3D> VXLayer3Ds::WrapListed(QZR::QZLayer3D* layer,
                                                    const boost::shared_ptr<VXLayer3D>& wrapper,
                                                    const std::string& dataName)
{
    wrapper->SetOwnership(false);
    wrapper->SetQZLayer3D(layer);
    wrapper->SetDataName(dataName);
    ListAtHead(wrapper);
    return wrapper;
}

boost::shared_ptr<VXLayer3D> VXLayer3Ds::FindWrapperOfLayer(const QZR::QZLayer3D* layer) const
{
    if (!layer)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_listMutex);
    return ListedWrapperOf(layer);
}

void VXLayer3Ds::AddWrapperSeed(QZR::QZLayer3D* layer, WrapperSeed seed)
{
    if (!layer || !seed.make)
        return;
    // The layer is alive whenever its seed is taken (it is taken for a layer of the collection,
    // under the engine lock): its serial need not enter the live-object record.
    const uint64_t serial = layer->GetSerialUnlisted();
    std::lock_guard<std::mutex> lock(m_listMutex);
    m_seeds.push_back(Seeded{layer, serial, std::move(seed)});
}

size_t VXLayer3Ds::SeedHomeOf(const QZR::QZLayer3D* layer) const
{
    // Layers made one after another lie at even steps in memory: the address is mixed before
    // its upper bits choose the slot.
    const uint64_t mixed =
        static_cast<uint64_t>(reinterpret_cast<uintptr_t>(layer)) * 0x9E3779B97F4A7C15ULL;
    return static_cast<size_t>(mixed >> 32) & (m_seedSlots.size() - 1);
}

uint32_t& VXLayer3Ds::SeedSlotOf(const QZR::QZLayer3D* layer)
{
    const size_t mask = m_seedSlots.size() - 1;
    for (size_t at = SeedHomeOf(layer);; at = (at + 1) & mask)
    {
        uint32_t& slot = m_seedSlots[at];
        if (slot == 0 || m_seeds[slot - 1].layer == layer)
            return slot;
    }
}

void VXLayer3Ds::PlaceNewSeeds()
{
    if (m_seedsPlaced == m_seeds.size())
        return;
    const size_t keeping = m_seedsFound + (m_seeds.size() - m_seedsPlaced);
    if (keeping * 2 < m_seeds.size())
    {
        // Most places keep no layer: the seeds still kept move together, in their order, and
        // are placed again.
        m_seeds.erase(std::remove_if(m_seeds.begin(),
                                     m_seeds.end(),
                                     [](const Seeded& seeded) { return !seeded.layer; }),
                      m_seeds.end());
        m_seedsPlaced = 0;
        m_seedsFound = 0;
        std::fill(m_seedSlots.begin(), m_seedSlots.end(), 0u);
    }
    size_t slots = m_seedSlots.empty() ? 64 : m_seedSlots.size();
    while (slots < keeping * 2)
        slots *= 2;
    if (slots != m_seedSlots.size())
    {
        m_seedSlots.assign(slots, 0u);
        m_seedsPlaced = 0;
        m_seedsFound = 0;
    }
    for (; m_seedsPlaced < m_seeds.size(); ++m_seedsPlaced)
    {
        Seeded& seeded = m_seeds[m_seedsPlaced];
        if (!seeded.layer)
            continue;
        uint32_t& slot = SeedSlotOf(seeded.layer);
        if (slot == 0)
            ++m_seedsFound;
        else
            m_seeds[slot - 1] = Seeded();
        slot = static_cast<uint32_t>(m_seedsPlaced + 1);
    }
}

VXLayer3Ds::Seeded* VXLayer3Ds::FindSeed(const QZR::QZLayer3D* layer)
{
    PlaceNewSeeds();
    if (m_seedSlots.empty() || !layer)
        return nullptr;
    const uint32_t slot = SeedSlotOf(layer);
    return slot == 0 ? nullptr : &m_seeds[slot - 1];
}

void VXLayer3Ds::ForgetSeed(Seeded& seeded)
{
    const size_t hole = &SeedSlotOf(seeded.layer) - m_seedSlots.data();
    QZR::FreeSlotAndCloseGap(
        m_seedSlots,
        hole,
        [](uint32_t slot) { return slot != 0; },
        [this](uint32_t slot) { return SeedHomeOf(m_seeds[slot - 1].layer); });
    seeded = Seeded();
    --m_seedsFound;
}

boost::shared_ptr<VXLayer3D> VXLayer3Ds::WrapperOfLayer(QZR::QZLayer3D* layer)
{
    if (!layer)
        return nullptr;
    Seeded seeded;
    {
        std::lock_guard<std::mutex> lock(m_listMutex);
        if (auto listed = ListedWrapperOf(layer))
            return listed;
        Seeded* found = FindSeed(layer);
        if (!found)
            return nullptr;
        seeded = std::move(*found);
        ForgetSeed(*found);
    }
    // The engine lock the caller holds keeps the layer in the collection meanwhile; the serial
    // tells whether the seed was left by a layer that has gone, whose address this one took.
    if (!layer->HasSerial(seeded.serial))
        return nullptr;
    boost::shared_ptr<VXLayer3D> wrapper = seeded.seed.make();
    wrapper->SetCacheConfiguePath(seeded.seed.configPath);
    return WrapListed(layer, wrapper, seeded.seed.dataName);
}

bool VXLayer3Ds::RemoveWrapperOfLayer(const QZR::QZLayer3D* layer)
{
    boost::shared_ptr<VXLayer3D> removed;
    {
        std::lock_guard<std::mutex> lock(m_listMutex);
        if (Seeded* seeded = FindSeed(layer))
            ForgetSeed(*seeded);
        for (auto position = m_listLayers.GetHeadPosition(); !m_listLayers.IsEOF(position);)
        {
            if (layer && m_listLayers.GetAt(position)->GetQZLayer3D() == layer)
            {
                removed = m_listLayers.GetAt(position);
                m_listLayers.RemoveAt(position);
                break;
            }
            m_listLayers.GetNext(position);
        }
        // The layer's next listed wrapper, if any, becomes its first.
        if (const auto it = m_firstListed.find(layer);
            removed && it != m_firstListed.end() && it->second == removed)
        {
            m_firstListed.erase(it);
            for (const auto& wrapper : m_listLayers.List())
            {
                if (wrapper->GetQZLayer3D() == layer)
                {
                    m_firstListed.emplace(layer, wrapper);
                    break;
                }
            }
        }
    }
    if (!removed)
        return false;
    removed->Unbind();
    return true;
}

void VXLayer3Ds::DetachAllWrappers()
{
    PLTX::PltxList<boost::shared_ptr<VXLayer3D>> wrappers;
    {
        std::lock_guard<std::mutex> lock(m_listMutex);
        std::swap(wrappers, m_listLayers);
        m_firstListed.clear();
        m_listedWithoutLayer = 0;
        m_seeds.clear();
        m_seedSlots.clear();
        m_seedsPlaced = 0;
        m_seedsFound = 0;
    }
    for (const auto& wrapper : wrappers.List())
        wrapper->Unbind();
}

void VXLayer3Ds::RefreshSnapLayers()
{
    QZR::QZLayer3Ds* engine = EngineLayers();
    if (!engine)
        return;
    // The scene's layers of those kinds that have no wrapper yet get theirs first.
    {
        QZR::SyncLayer3Ds sync(engine);
        for (int i = engine->GetCount() - 1; i >= 0; --i)
        {
            QZR::QZLayer3D* layer = engine->GetLayerAt(i);
            if (layer &&
                std::find(std::begin(kSnapTypes), std::end(kSnapTypes), layer->GetType()) !=
                    std::end(kSnapTypes))
                WrapperOfLayer(layer);
        }
    }
    std::vector<boost::shared_ptr<VXLayer3D>> wrappers;
    {
        std::lock_guard<std::mutex> lock(m_listMutex);
        wrappers.assign(m_listLayers.List().begin(), m_listLayers.List().end());
    }
    for (const auto& wrapper : wrappers)
    {
        const int type = wrapper->GetType();
        if (std::find(std::begin(kSnapTypes), std::end(kSnapTypes), type) == std::end(kSnapTypes))
            continue;
        wrapper->Refresh();
        engine->RefreshRasterLayer(wrapper->GetQZLayer3D());
    }
}

// Reading.

int VXLayer3Ds::IndexOfKey(const FB::variant& key) const
{
    QZR::QZLayer3Ds* engine = EngineLayers();
    if (!engine)
        return -1;
    const std::optional<CollectionKey> parsed = CollectionKey::Parse(key);
    if (!parsed)
        return -1;
    if (parsed->IsName())
        return parsed->name->empty() ? -1 : engine->FindName(StdStringToUnicode(*parsed->name));
    return parsed->index >= 0 && parsed->index < engine->GetCount() ? parsed->index : -1;
}

boost::shared_ptr<VXLayer3D> VXLayer3Ds::get_Item(const FB::variant& key)
{
    QZR::QZLayer3Ds* engine = EngineLayers();
    if (!engine)
        return nullptr;
    QZR::SyncLayer3Ds sync(engine);
    const int index = IndexOfKey(key);
    if (index < 0)
        LogNoEntry("get_Item", "the layer collection", key);
    return WrapperOfLayer(engine->GetLayerAt(index));
}

int VXLayer3Ds::IndexOf(const std::string& name) const
{
    QZR::QZLayer3Ds* engine = EngineLayers();
    return engine ? engine->FindName(StdStringToUnicode(name)) : -1;
}

// Adding.

boost::shared_ptr<VXLayer3D> VXLayer3Ds::Add(const std::string& server,
                                             const std::string& layerName,
                                             const std::string& dataName,
                                             int layerType)
{
    QZR::QZLayer3Ds* engine = EngineLayers();
    if (!engine)
        return nullptr;
    const PltxUnicodeString serverText = Trimmed(server);
    const PltxUnicodeString layerText = Trimmed(layerName);
    const PltxUnicodeString dataText = Trimmed(dataName);

    // A layer of that name that the page got for the same data is given back; a scene's layer
    // of that data gets its wrapper now.
    if (engine->GetCount() > 0 && engine->FindName(layerText) >= 0)
    {
        QZR::SyncLayer3Ds sync(engine);
        QZR::QZLayer3D* seededLayer = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_listMutex);
            for (const auto& wrapper : m_listLayers.List())
            {
                if (wrapper->GetDataName() == dataName)
                    return wrapper;
            }
            for (int i = 0; i < engine->GetCount() && !seededLayer; ++i)
            {
                QZR::QZLayer3D* layer = engine->GetLayerAt(i);
                const Seeded* seeded = FindSeed(layer);
                if (seeded && seeded->seed.dataName == dataName)
                    seededLayer = layer;
            }
        }
        if (seededLayer)
            return WrapperOfLayer(seededLayer);
    }
    // Kinds that make no layer here touch neither the server nor the cache.
    if (!IsConfigueKind(layerType) && !IsKmlKind(layerType))
        return nullptr;

    bool hostValid = false;
    if (!ServerAccess::Reach(serverText, hostValid, "Layer3Ds.Add"))
        return nullptr;
    const PltxUnicodeString configPath = VXSupportTools::GetLayerCacheConfigPath(
        serverText, layerText, dataText, layerType, hostValid);
    if (configPath.IsEmpty())
        return nullptr;
    // Kept in the cache while the layer opens on it; taken from the cache, it counts as used.
    const CacheBudget::Pin pin(configPath);
    if (!hostValid)
        CacheBudget::Touch(configPath);

    // A configuration from a server is always fetched anew; the cached one is replaced only
    // once the new one has arrived whole.
    PltxUnicodeString url;
    QZR::QZLayer3D* layer = nullptr;
    bool staleKey = false;
    if (IsKmlKind(layerType))
    {
        const bool document = layerType == LayerKinds::VXLayer3DKML;
        // A KML document fetched is kept in the cache and read from the bytes at hand, with the
        // bound a KML file is read within, not read back from the file just written.
        std::string fetched;
        if (hostValid)
        {
            const PltxUnicodeString extension(document ? u"kml" : u"kmz");
            url = QZR::QZGeoSpatialDownloadRequest::UrlGetDataByPath(serverText,
                                                                     dataText,
                                                                     layerText + u"." + extension,
                                                                     0,
                                                                     PltxUnicodeString(),
                                                                     PltxUnicodeString(),
                                                                     1.0);
            const bool arrived =
                document
                    ? ServerAccess::FetchBytes(url, QZR::QZLocalFile::kDefaultMaxBytes, fetched)
                    : ServerAccess::Fetch(url, configPath);
            if (!arrived)
                return nullptr;
        }
        const bool fromBytes = document && hostValid;
        if (fromBytes || QZFile::IsExist(configPath))
        {
            bool written = true;
            if (fromBytes)
            {
                // The cache file is written while a copy of the bytes is read. A failed write
                // fails the whole "Add", as a failed download does: what the read made and
                // would have logged is dropped.
                std::string copy(fetched);
                written = false;
                ServerAccess::CacheWrite write(configPath, url, std::move(fetched));
                layer = engine->AddLayer(
                    configPath, std::move(copy), [&] { return written = write.Finish(); });
            }
            else
            {
                layer = engine->AddLayer(configPath);
            }
            if (!written)
                return nullptr;
            if (!layer)
                QZ_LOG(400, kLayerDidNotOpen, configPath);
        }
    }
    else
    {
        if (hostValid)
        {
            const std::optional<PltxUnicodeString> fetched =
                FetchConfigue(serverText, dataText, configPath);
            if (!fetched)
                return nullptr;
            url = *fetched;
        }
        if (!QZFile::IsExist(configPath))
            return nullptr;
        const PltxUnicodeString key = CacheAccessKeys::KeyOf(serverText, hostValid);
        if (key.IsEmpty())
            return nullptr;
        CacheConfigueFile::RewriteAddedConfigue(configPath, serverText);
        staleKey = CacheAccessKeys::DropStaleTiles(configPath, key);
        layer = engine->AddLayer(layerType, configPath, key, layerText, PltxUnicodeString(), true);
        if (layer && layer->GetType() != LayerKinds::VXLayer3DKML && !staleKey)
            CacheAccessKeys::GiveFreshKey(*layer,
                                          VXSupportTools::RefreshCacheAccessKey(serverText, key));
    }
    if (!layer)
        return nullptr;
    layer->SetName(layerText);
    layer->SetCaption(layerText);
    // The service address, from which "UpdateData" fetches the configuration again and under
    // which the access key is known; empty for a layer read from the local cache only.
    layer->SetServerURL(url.IsEmpty() ? PltxUnicodeString() : serverText);
    auto wrapper = boost::make_shared<VXLayer3D>();
    wrapper->SetCacheConfiguePath(configPath);
    return WrapListed(layer, wrapper, dataName);
}

boost::shared_ptr<VXLayer3D>
VXLayer3Ds::CreateLayer3D(const boost::shared_ptr<VXLayer3DURLParam>& param)
{
    if (QZR::QZScene3D* scene = GetQZScene3D())
        scene->SetCacheDirectory(g_strCachePath.Get());
    QZR::QZLayer3Ds* engine = EngineLayers();
    if (!param || !engine)
        return nullptr;
    QZR::QZLayerURLParameter& record = param->GetParameter();
    if (record.m_nLayerType == LayerKinds::VXLayer3DCustomMapService)
        return CreateCustomServiceLayer(param);
    // The engine keeps the layer's cache in a folder named after the layer.
    if (!IsSafeFileName(record.m_strLayerName))
        return nullptr;
    record.m_bFlag = 0;
    record.m_strDataTime = ReadConfigueDataTime(param->GetXml());
    QZR::QZLayer3D* layer = engine->AddLayer(record);
    if (!layer)
        return nullptr;
    layer->SetName(record.m_strLayerName);
    boost::shared_ptr<VXLayer3D> wrapper;
    if (record.m_nLayerType == LayerKinds::VXLayer3DOSGB)
        wrapper = boost::make_shared<VXLayer3DOSGBFile>();
    else if (record.m_nLayerType == LayerKinds::VXLayer3DVolumeFile)
        wrapper = boost::make_shared<VXLayer3DVolumeFile>();
    else
        wrapper = boost::make_shared<VXLayer3D>();
    wrapper->SetCacheConfiguePath(record.m_strLocalCachePath);
    return WrapListed(layer, wrapper, UnicodeToStdString(record.m_strDataName));
}

namespace
{
// Logs, as a warning, a thematic map whose expression is a plain field name (letters, digits and
// "_") the layer does not have: the map then themes no object of it.
void WarnOfMissingThemeField(const QZR::QZLayer3D& layer, const QZR::QZTheme3D& theme)
{
    const std::string expression = UnicodeToStdString(theme.GetExpression());
    const bool plainName =
        !expression.empty() &&
        std::all_of(expression.begin(),
                    expression.end(),
                    [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
    std::vector<QZR::QZLayerField> fields;
    if (!plainName || !layer.GetFieldInfos(fields))
        return;
    const PltxUnicodeString field = theme.GetExpression();
    if (std::none_of(fields.begin(),
                     fields.end(),
                     [&field](const QZR::QZLayerField& f) { return f.name == field; }))
        QZ_LOG(300,
               PltxUnicodeString("CreateLayer3DWithTheme3D: the layer has no field \"") + field +
                   "\" (names are case-sensitive); the thematic map themes no object of it");
}
} // namespace

boost::shared_ptr<VXLayer3D>
VXLayer3Ds::CreateLayer3DWithTheme3D(const std::string& server,
                                     const std::string& layerName,
                                     const std::string& dataName,
                                     int layerType,
                                     const boost::shared_ptr<VXTheme3D>& theme)
{
    // Only vector layers carry thematic maps; other kinds touch nothing.
    if (layerType != LayerKinds::VXLayer3DVector || !theme || !theme->GetQZTheme3D())
        return nullptr;
    const PltxUnicodeString serverText = Trimmed(server);
    const PltxUnicodeString layerText = Trimmed(layerName);
    const PltxUnicodeString dataText = Trimmed(dataName);
    bool hostValid = false;
    if (!ServerAccess::Reach(serverText, hostValid, "Layer3Ds.CreateLayer3DWithTheme3D"))
        return nullptr;
    const PltxUnicodeString configPath = VXSupportTools::GetLayerCacheConfigPath(
        serverText, layerText, dataText, layerType, hostValid);
    if (configPath.IsEmpty())
        return nullptr;
    std::unique_ptr<QZR::QZLayer3D> layer(QZR::QZLayer3DManager::CreateLayer3D(layerType));
    if (!layer)
        return nullptr;
    // Kept in the cache while the layer opens on it. One the cache no longer holds (removed to
    // keep the cache within its bound, or by the user) is fetched again while the server
    // answers, as "Add" fetched it.
    const CacheBudget::Pin pin(configPath);
    bool fetched = false;
    if (QZFile::IsExist(configPath))
        CacheBudget::Touch(configPath);
    else if (hostValid)
    {
        if (!FetchConfigue(serverText, dataText, configPath))
            return nullptr;
        fetched = true;
    }
    PltxUnicodeString key;
    bool staleKey = false;
    if (QZFile::IsExist(configPath))
    {
        key = CacheAccessKeys::KeyOf(serverText, hostValid);
        if (key.IsEmpty())
            return nullptr;
        if (fetched)
            CacheConfigueFile::RewriteAddedConfigue(configPath, serverText);
        staleKey = CacheAccessKeys::DropStaleTiles(configPath, key);
    }
    if (!layer->Open(configPath, key))
    {
        QZ_LOG(400, kLayerDidNotOpen, configPath);
        return nullptr;
    }
    if (!staleKey)
        CacheAccessKeys::GiveFreshKey(*layer,
                                      VXSupportTools::RefreshCacheAccessKey(serverText, key));
    layer->SetServerURL(PltxUnicodeString());

    // A name no layer of the scene has: the data name, else the data name with "#n".
    PltxUnicodeString name = dataText;
    if (QZR::QZLayer3Ds* engine = EngineLayers())
    {
        for (long long n = 1; engine->FindName(name) >= 0; ++n)
            name = dataText + u"#" + PltxUnicodeString::From(n);
    }
    layer->SetName(name);
    layer->SetCaption(name);

    WarnOfMissingThemeField(*layer, *theme->GetQZTheme3D());
    QZR::QZTheme3DBaseFactory factory;
    if (QZR::QZTheme3D* copy = factory.CloneTheme3D(theme->GetQZTheme3D()))
    {
        layer->SetTheme3D(copy);
        if (copy->GetType() == QZR::QZTheme3D::Theme3DGraph)
            layer->SetGraphTheme3DMode(0);
        layer->Refresh(false);
    }
    // The wrapper owns the layer until "Insert" puts it into the scene.
    auto wrapper = boost::make_shared<VXLayer3D>();
    wrapper->SetQZLayer3D(layer.release());
    wrapper->SetDataName(UnicodeToStdString(name));
    wrapper->SetCacheConfiguePath(configPath);
    return wrapper;
}

boost::shared_ptr<VXLayer3D> VXLayer3Ds::AddOnlineMap(const std::string& name,
                                                      int layerType,
                                                      const std::string& text1,
                                                      const std::string& text2,
                                                      bool keepPosition)
{
    QZR::QZLayer3Ds* engine = EngineLayers();
    if (!engine || layerType < LayerKinds::VXLayer3DOnlineMap1 ||
        layerType > LayerKinds::VXLayer3DOnlineMap3)
        return nullptr;
    QZR::QZLayerURLParameter record;
    record.m_strDataName = StdStringToUnicode(name);
    record.m_strLayerName = record.m_strDataName;
    record.m_nLayerType = layerType;
    record.m_strText1 = StdStringToUnicode(text1);
    record.m_strText2 = StdStringToUnicode(text2);
    // The engine keeps the layer's cache in a folder named after the layer.
    if (!IsSafeFileName(record.m_strLayerName))
        return nullptr;
    QZR::SyncLayer3Ds sync(engine);
    QZR::QZLayer3D* layer = engine->AddLayer(record);
    if (!layer)
        return nullptr;
    auto wrapper = WrapListed(layer, boost::make_shared<VXLayer3D>(), name);
    if (!keepPosition)
        engine->MoveBottom(0);
    return wrapper;
}

// Insert, removal and moves.

bool VXLayer3Ds::Insert(const boost::shared_ptr<VXLayer3D>& layer, int index)
{
    QZR::QZLayer3Ds* engine = EngineLayers();
    QZR::QZLayer3D* engineLayer = layer ? layer->GetQZLayer3D() : nullptr;
    if (!engine || index < 0 || !engineLayer)
        return false;
    // Only a layer that its wrapper alone holds may move into the scene: one that a collection
    // (of this or another element) holds would end up owned twice.
    if (!layer->GetOwnership() || engineLayer->GetLayer3Ds())
        return false;
    {
        QZR::SyncLayer3Ds sync(engine);
        if (engine->FindName(engineLayer->GetName()) >= 0)
            return false;
        layer->SetOwnership(false);
        if (!engine->InsertLayer(engineLayer, index))
        {
            layer->SetOwnership(true);
            return false;
        }
    }
    ListAtHead(layer);
    QZR::QZScene3D* scene = GetQZScene3D();
    if (scene->GetType() == EngineCodes::kPlaneSceneType)
        scene->ResetGlobalRect();
    return true;
}

bool VXLayer3Ds::RemoveAt(const FB::variant& key)
{
    QZR::QZLayer3Ds* engine = EngineLayers();
    if (!engine)
        return false;
    QZR::SyncLayer3Ds sync(engine);
    // A miss is logged with what the page passed: the name, or the position as given.
    const std::optional<CollectionKey> parsed = CollectionKey::Parse(key);
    const bool byPosition = parsed && !parsed->IsName();
    if (byPosition && !IsEntryPosition(parsed->index, engine->GetCount(), "RemoveAt"))
        return false;
    const int index = IndexOfKey(key);
    if (index < 0)
    {
        LogNoEntry("RemoveAt", "the layer collection", key);
        return false;
    }
    QZR::QZLayer3D* layer = engine->GetLayerAt(index);
    if (!layer)
        return false;
    RemoveWrapperOfLayer(layer);
    VXLayer3D::UnbindWrappersOf(layer);
    return engine->RemoveAt(index, 1);
}

void VXLayer3Ds::RemoveAll()
{
    QZR::QZLayer3Ds* engine = EngineLayers();
    if (engine)
    {
        QZR::SyncLayer3Ds sync(engine);
        for (int i = 0; i < engine->GetCount(); ++i)
            VXLayer3D::UnbindWrappersOf(engine->GetLayerAt(i));
        engine->Release();
    }
    DetachAllWrappers();
    if (QZR::QZScene3D* scene = GetQZScene3D())
        scene->Refresh();
}

bool VXLayer3Ds::MoveTo(int index, int target)
{
    QZR::QZLayer3Ds* engine = EngineLayers();
    return engine && engine->MoveTo(index, target);
}

bool VXLayer3Ds::MoveToTop(int index)
{
    QZR::QZLayer3Ds* engine = EngineLayers();
    return engine && engine->MoveTop(index);
}

bool VXLayer3Ds::MoveToBottom(int index)
{
    QZR::QZLayer3Ds* engine = EngineLayers();
    return engine && engine->MoveBottom(index);
}

bool VXLayer3Ds::MoveUp(int index)
{
    QZR::QZLayer3Ds* engine = EngineLayers();
    return engine && engine->MoveUp(index);
}

bool VXLayer3Ds::MoveDown(int index)
{
    QZR::QZLayer3Ds* engine = EngineLayers();
    return engine && engine->MoveDown(index);
}

// Configurations.

PltxUnicodeString VXLayer3Ds::ReadConfigueDataTime(const std::string& xml)
{
    QZR::QZMarkup markup;
    if (xml.empty() || !markup.SetDoc(StdStringToUnicode(xml)))
        return PltxUnicodeString();
    markup.ResetChildPos();
    if (!markup.FindChildElem(u"ovl:ConfigueDataTime"))
        return PltxUnicodeString();
    return markup.GetChildData();
}

// Custom map services.

uint64_t VXLayer3Ds::CallbackNumber()
{
    if (m_nCallbackNumber)
        return m_nCallbackNumber;
    boost::weak_ptr<VXLayer3Ds> self = weak_from_this();
    if (self.expired())
        return 0;
    m_nCallbackNumber = InstanceRegistry<VXLayer3Ds>::NextNumber();
    InstanceRegistry<VXLayer3Ds>::Add(m_nCallbackNumber, self);
    return m_nCallbackNumber;
}

boost::shared_ptr<VXLayer3D>
VXLayer3Ds::CreateCustomServiceLayer(const boost::shared_ptr<VXLayer3DURLParam>& param)
{
    if (!param)
        return nullptr;
    const QZR::QZLayerURLParameter record = param->GetParameter();
    const boost::shared_ptr<VXCacheConfigue> cache = param->GetCacheConfigue();
    if (!cache)
        return nullptr;
    PltxUnicodeString url = record.m_strURL;
    url.Trim();

    std::unique_ptr<QZR::QZLayer3D> made(QZR::QZLayer3DManager::CreateLayer3D(1));
    auto* layer = dynamic_cast<QZR::QZLayer3DFile*>(made.get());
    if (!layer)
        return nullptr;
    std::unique_ptr<QZR::QZMapServiceParams> madeParams(
        QZR::QZMapServiceParamsManager::MakeParams(QZR::QZCustomMapServiceParams::kCode));
    auto* params = dynamic_cast<QZR::QZCustomMapServiceParams*>(madeParams.get());
    if (!params)
        return nullptr;
    // Without a folder in the cache (a refused address, an unsettled root) there is no tile
    // cache to open.
    const PltxUnicodeString cacheDir =
        VXSupportTools::GetOnlineMapCacheDir(url, LayerKinds::VXLayer3DCustomMapService);
    if (cacheDir.IsEmpty())
        return nullptr;
    params->m_strServiceAddress = url;
    PLTX::PltxArray<double> scales(cache->GetScales());
    if (!params->InitParams(url, cache->GetMapCacheFile(), cache->GetPrjCoordSysText(), scales))
        return nullptr;
    const PltxUnicodeString name = params->GetLayerName();
    if (!IsSafeFileName(name))
        return nullptr;
    const PltxUnicodeString tileCache = cacheDir + name + u"/" + name + u".gci";
    if (!layer->Open(tileCache, QZR::QZLayer3DFile::kServiceDataKind, params, PltxUnicodeString()))
        return nullptr;
    layer->SetName(cache->GetMapCacheFile().GetCacheName());
    const uint64_t number = CallbackNumber();
    if (QZR::QZCustomMapServiceStub* stub = layer->GetMapServiceStub(); stub && number)
    {
        stub->SetGenerateURLProc(&VXLayer3Ds::OnGenerateURL, number);
        stub->SetLayer3D(layer);
    }
    // The wrapper owns the layer until "Insert" puts it into the scene.
    auto wrapper = boost::make_shared<VXLayer3D>();
    wrapper->SetQZLayer3D(made.release());
    wrapper->SetDataName(UnicodeToStdString(record.m_strDataName));
    return wrapper;
}

void VXLayer3Ds::OnGenerateURL(
    uint64_t userValue, QZR::QZLayer3D* layer, double scale, int row, int column)
{
    if (!layer || !userValue)
        return;
    const boost::shared_ptr<VXLayer3Ds> found = InstanceRegistry<VXLayer3Ds>::Find(userValue);
    if (!found)
        return;
    const boost::weak_ptr<VXLayer3Ds> weak = found;
    if (FB::BrowserThread::IsBrowserThread())
    {
        if (auto collection = weak.lock())
            collection->AnswerTileRequest(layer, scale, row, column);
        return;
    }
    // The wrapper and the page live on the browser thread; the layer may be gone by the time
    // the task runs there, so it goes by its identity.
    const uint64_t serial = layer->GetObjectSerial();
    FB::BrowserThread::Post(
        [weak, layer, serial, scale, row, column]()
        {
            auto collection = weak.lock();
            if (collection && QZR::QZObject::IsAlive(layer, serial))
                collection->AnswerTileRequest(layer, scale, row, column);
        });
}

void VXLayer3Ds::AnswerTileRequest(QZR::QZLayer3D* layer, double scale, int row, int column)
{
    if (!m_tileCallbackLayer)
    {
        m_tileCallbackLayer = boost::make_shared<VXLayer3D>();
        m_tileCallbackLayer->SetOwnership(false);
    }
    m_tileCallbackLayer->SetQZLayer3D(layer);
    FireGenerateURL(m_tileCallbackLayer, scale, row, column);
}

void VXLayer3Ds::FireGenerateURL(const boost::shared_ptr<VXLayer3D>& layer,
                                 double scale,
                                 int row,
                                 int column)
{
    FireEvent("onGenerateURL", FB::VariantList{FB::variant(layer), scale, row, column});
}
