/*
 * Fronts the scene's terrain manager for the page and keeps the list of wrappers it has handed
 * out, which is the state most methods share. Adding goes through AddFromServer: reach the server,
 * build the cache configuration path, fetch the configuration (online) or find it on disk
 * (offline), rewrite it, open it with the server's access key, then bind a non-owning wrapper and
 * put it at the head of the list. Position and name look-ups take the manager's lock while they
 * read accessors, and the wrapper of a removed terrain is unbound before its removal. Every
 * successful move is followed by a reset of the global grid's terrain.
 */
#include "Layers/VXTerrainLayers.h"

#include "Base/CollectionKey.h"
#include "Base/MessageLog.h"
#include "Conversions.h"
#include "GlobalConstants.h"
#include "Layers/VXHypsometricSetting.h"
#include "Layers/VXTerrainLayer.h"
#include "Requests/CacheConfigueFile.h"
#include "Services/CacheAccessKeys.h"
#include "Services/LayerKinds.h"
#include "Services/ServerAccess.h"
#include "Services/VXSupportTools.h"

#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoRender/QZGlobalGrid.h>
#include <KoRender/QZGlobalTINTerrain.h>
#include <KoRender/QZHeightGrid.h>
#include <KoRender/QZTerrainAccessor.h>
#include <KoRender/QZTerrainManager.h>
#include <KoScene/QZRenderParam.h>
#include <KoScene/QZScene3D.h>
#include <KoScene/QZTerrainLayer3Ds.h>
#include <KoStream/QZFile.h>
#include <KoToolkit/QZMarkup.h>
#include <boost/make_shared.hpp>
#include <cstddef>
#include <string>
#include <utility>

using PLTX::PltxUnicodeString;

namespace
{
// Every page text that AddFromServer sends to the engine passes through here, so layer, data and
// server names are used trimmed.
PltxUnicodeString Trimmed(const std::string& text)
{
    PltxUnicodeString value = StdStringToUnicode(text);
    value.Trim();
    return value;
}

/// The longest terrain configuration taken from a server: room for the largest grid of heights
/// the engine opens, each written in up to 32 characters, and 64 MiB of everything else.
std::size_t MostConfigueBytes()
{
    // The product is computed in size_t. Example: if the grid limit were 1,000,000 cells, the cap
    // would be 32,000,000 + 67,108,864 = 99,108,864 bytes.
    return static_cast<std::size_t>(QZR::QZHeightGrid::GetMaxCells()) * 32 +
           (std::size_t{64} << 20);
}
} // namespace

VXTerrainLayers::VXTerrainLayers() : FB::JSAPIAuto("<JSAPI-Auto Javascript Object>")
{
    using S = VXTerrainLayers;
    using E = QZR::QZTerrainManager;
    registerClassMembers<S>(
        [](auto& r)
        {
            // Terrains and their colouring.
            // "Count": the number of terrains of the scene.
            r.Get("Count", &S::Read<&E::GetAccessorCount>);
            r.GetSet("HypsometricSetting", &S::GetHypsometricSetting, &S::SetHypsometricSetting);
            r.Method("get_Item", &S::get_Item);
            // Adding, removing and ordering.
            r.Method("Add", &S::Add);
            r.Method("RemoveAll", &S::RemoveAll);
            r.Method("RemoveAt", &S::RemoveAt);
            r.Method("Insert", &S::Insert);
            r.Method("IndexOf", &S::IndexOf);
            r.Method("MoveTo", &S::MoveTo);
            r.Method("MoveToTop", &S::MoveToTop);
            r.Method("MoveToBottom", &S::MoveToBottom);
            r.Method("MoveDown", &S::MoveDown);
            r.Method("MoveUp", &S::MoveUp);
            r.Method("CreateTerrainLayer", &S::CreateTerrainLayer);
            r.Method("AddSTK", &S::AddSTK);
        });
}

VXTerrainLayers::~VXTerrainLayers() = default;

void VXTerrainLayers::SetScene(const SceneLink& scene)
{
    // The link is stored first so GetQZScene3D already answers for the new link; without a scene,
    // the wrappers are unbound because their accessors belonged to the old one.
    m_scene = scene;
    if (!GetQZScene3D())
        UnbindAll();
}

void VXTerrainLayers::AddWrapper(const boost::shared_ptr<VXTerrainLayer>& wrapper)
{
    // A null wrapper is ignored.
    if (wrapper)
        m_listTerrains.AddTail(wrapper);
}

QZR::QZTerrainManager* VXTerrainLayers::TerrainManager() const
{
    QZR::QZScene3D* scene = GetQZScene3D();
    return scene ? scene->GetTerrainManager() : nullptr;
}

QZR::QZTerrainLayer3Ds* VXTerrainLayers::TerrainList() const
{
    QZR::QZScene3D* scene = GetQZScene3D();
    return scene ? scene->GetTerrainLayer3Ds() : nullptr;
}

boost::shared_ptr<VXTerrainLayer> VXTerrainLayers::get_Item(const FB::variant& key) const
{
    QZR::QZTerrainManager* manager = TerrainManager();
    const std::optional<CollectionKey> parsed = CollectionKey::Parse(key);
    // Both a bound scene and a key that parses as a number or a text are needed.
    if (!manager || !parsed)
        return nullptr;
    // A name becomes a position through IndexOf, which takes the lock on its own before this
    // call's lock; an unknown name gives -1, which then goes to GetAccessorAt like any number
    // outside the range.
    const int index = parsed->IsName() ? IndexOf(*parsed->name) : parsed->index;
    // The lock lives until the function returns, covering both the accessor look-up and the
    // wrapper scan.
    QZR::SyncTerrainManager lock(manager);
    const QZR::QZTerrainAccessor* accessor = manager->GetAccessorAt(index);
    if (!accessor)
        return nullptr;
    // Wrappers match by accessor pointer, so a terrain the engine holds without a listed wrapper
    // gives null.
    for (const auto& wrapper : m_listTerrains.List())
    {
        if (wrapper->GetQZTerrainAccessor() == accessor)
            return wrapper;
    }
    return nullptr;
}

void VXTerrainLayers::RemoveAll()
{
    // The engine's terrain list is released first; the wrappers are unbound afterwards so none
    // keeps a pointer to a released accessor.
    if (QZR::QZScene3D* scene = GetQZScene3D())
        scene->GetTerrainLayer3Ds()->Release();
    UnbindAll();
}

int VXTerrainLayers::IndexOf(const std::string& name) const
{
    QZR::QZTerrainManager* manager = TerrainManager();
    if (!manager)
        return -1;
    const PLTX::PltxUnicodeString wanted = StdStringToUnicode(name);
    QZR::SyncTerrainManager lock(manager);
    // The scan follows the manager's order, so when several terrains share a name in any case, the
    // lowest position wins.
    for (int i = 0; i < manager->GetAccessorCount(); ++i)
    {
        if (manager->GetAccessorAt(i)->GetName().CompareNoCase(wanted) == 0)
            return i;
    }
    return -1;
}

void VXTerrainLayers::UnbindAll()
{
    // Wrappers the page still holds live on after the list is emptied, but they reach nothing.
    for (const auto& wrapper : m_listTerrains.List())
        wrapper->SetQZTerrainAccessor(nullptr);
    m_listTerrains.RemoveAll();
}

boost::shared_ptr<VXHypsometricSetting> VXTerrainLayers::GetHypsometricSetting() const
{
    QZR::QZScene3D* scene = GetQZScene3D();
    if (!scene)
        return nullptr;
    // Each read makes a new object; without a global TIN terrain it keeps the fresh setting it was
    // made with.
    auto setting = boost::make_shared<VXHypsometricSetting>();
    if (QZR::QZGlobalTINTerrain* terrain = scene->GetGlobalTINTerrain())
        setting->ViewQZHypsometricSetting(terrain->GetHypsometricSetting());
    return setting;
}

void VXTerrainLayers::SetHypsometricSetting(const boost::shared_ptr<VXHypsometricSetting>& setting)
{
    QZR::QZScene3D* scene = GetQZScene3D();
    QZR::QZGlobalTINTerrain* terrain = scene ? scene->GetGlobalTINTerrain() : nullptr;
    if (terrain && setting && setting->GetQZHypsometricSetting())
        terrain->SetHypsometricSetting(setting->GetQZHypsometricSetting());
}

boost::shared_ptr<VXTerrainLayer> VXTerrainLayers::Add(const std::string& server,
                                                       const std::string& layerName,
                                                       const std::string& dataName)
{
    QZR::QZTerrainManager* manager = TerrainManager();
    if (!manager)
        return nullptr;
    // A terrain of that name given out for the same data comes back as it is.
    if (manager->GetAccessorCount() > 0 && TerrainList()->FindTerrainName(Trimmed(layerName)) >= 0)
    {
        for (const auto& wrapper : m_listTerrains.List())
        {
            if (wrapper->GetDataName() == dataName)
                return wrapper;
        }
    }
    // When AddFromServer fails the new wrapper is dropped and the page gets null.
    auto wrapper = boost::make_shared<VXTerrainLayer>();
    return AddFromServer(server, layerName, dataName, true, wrapper) ? wrapper : nullptr;
}

boost::shared_ptr<VXTerrainLayer> VXTerrainLayers::CreateTerrainLayer(const std::string& server,
                                                                      const std::string& layerName,
                                                                      const std::string& dataName)
{
    auto wrapper = boost::make_shared<VXTerrainLayer>();
    QZR::QZScene3D* scene = GetQZScene3D();
    if (!scene)
        return wrapper;
    // Unlike Add, the cache directory is set from the global path first, and the result of
    // AddFromServer is ignored, so a failure leaves the wrapper unbound.
    scene->SetCacheDirectory(g_strCachePath.Get());
    AddFromServer(server, layerName, dataName, false, wrapper);
    return wrapper;
}

bool VXTerrainLayers::AddFromServer(const std::string& server,
                                    const std::string& layerName,
                                    const std::string& dataName,
                                    bool forSingleFile,
                                    const boost::shared_ptr<VXTerrainLayer>& wrapper)
{
    if (!GetQZScene3D())
        return false;
    const PltxUnicodeString serverText = Trimmed(server);
    const PltxUnicodeString layerText = Trimmed(layerName);
    const PltxUnicodeString dataText = Trimmed(dataName);
    bool online = false;
    // Reach sets whether the server is online; when it fails, nothing is added.
    if (!ServerAccess::Reach(serverText, online, "TerrainLayers.Add"))
        return false;
    // The one name check: a refused layer or data name gives no path.
    PltxUnicodeString configPath = VXSupportTools::GetLayerCacheConfigPath(
        serverText, layerText, dataText, LayerKinds::VXLayer3DTerrainFile, online);
    if (configPath.IsEmpty())
        return false;
    PltxUnicodeString url;
    // Online, the configuration is fetched into memory, rewritten and kept once; the stored one
    // is replaced only by one that arrived whole and reads.
    std::string fetched;
    if (online)
    {
        // The URL is kept and later stored on the accessor; offline it stays empty, so the
        // accessor is given an empty data URL.
        url = QZR::QZGeoSpatialDownloadRequest::UrlGetDataConfig(
            serverText, dataText, PltxUnicodeString(), PltxUnicodeString(), 1.0);
        // The fetched bytes stay in memory and are capped at MostConfigueBytes; nothing is written
        // to disk at this step.
        if (!ServerAccess::FetchBytes(url, MostConfigueBytes(), fetched))
            return false;
    }
    else if (forSingleFile && !QZR::QZFile::IsExist(configPath))
    {
        // Offline, an earlier "Add" left the configuration under its rewritten name.
        const PltxUnicodeString stored = CacheConfigueFile::SingleFileTerrainPath(configPath);
        if (QZR::QZFile::IsExist(stored))
            configPath = stored;
    }
    // Offline, a configuration file must exist; online the file comes from the rewrite below.
    if (!online && !QZR::QZFile::IsExist(configPath))
        return false;
    const PltxUnicodeString key = CacheAccessKeys::KeyOf(serverText, online);
    // An empty key stops the add before anything reaches the engine.
    if (key.IsEmpty())
        return false;
    // A rewritten configuration is opened from the document just saved, not read again.
    QZR::QZMarkup rewritten;
    bool isRewritten = false;
    if (online)
    {
        // The fetched text is moved into the rewriter, which fills `rewritten` and returns the
        // stored path, or an empty path on failure.
        configPath = CacheConfigueFile::RewriteFetchedTerrainConfigue(
            std::move(fetched), configPath, serverText, forSingleFile, rewritten);
        if (configPath.IsEmpty())
            return false;
        isRewritten = true;
    }
    else if (QZR::QZFile::GetExt(configPath).CompareNoCase(g_strImageCacheExt) != 0)
    {
        configPath = CacheConfigueFile::RewriteTerrainConfigue(
            configPath, serverText, forSingleFile, rewritten);
        if (configPath.IsEmpty())
            return false;
        isRewritten = true;
    }
    // Stale tiles are only looked for with single-file storage; when DropStaleTiles reports true,
    // the fresh-key step below is skipped.
    const bool staleKey = forSingleFile && CacheAccessKeys::DropStaleTiles(configPath, key);
    QZR::QZTerrainLayer3Ds* terrains = TerrainList();
    // A rewritten configuration opens from the in-memory document; any other opens from its file.
    QZR::QZTerrainAccessor* accessor =
        isRewritten
            ? terrains->AddTerrainLayerDocument(configPath, rewritten, layerText, key)
            : terrains->AddTerrainLayer(configPath, layerText, PltxUnicodeString(), key, true);
    if (!accessor)
        return false;
    if (!staleKey)
        CacheAccessKeys::GiveFreshKey(*accessor,
                                      VXSupportTools::RefreshCacheAccessKey(serverText, key));
    accessor->SetDataURL(url);
    // Ownership is turned off before binding because the manager keeps this accessor and the
    // wrapper must not delete it.
    wrapper->SetOwnership(false);
    wrapper->SetQZTerrainAccessor(accessor);
    wrapper->SetDataName(dataName);
    // The wrapper list is ordered by when wrappers were added, not by the manager's positions;
    // look-ups match by pointer, so that order does not matter.
    m_listTerrains.AddHead(wrapper);
    return true;
}

boost::shared_ptr<VXTerrainLayer> VXTerrainLayers::AddSTK(const std::string& server,
                                                          const std::string& name)
{
    auto wrapper = boost::make_shared<VXTerrainLayer>();
    QZR::QZScene3D* scene = GetQZScene3D();
    if (!scene)
        return wrapper;
    const PltxUnicodeString nameText = StdStringToUnicode(name);
    QZR::QZTerrainAccessor* accessor =
        scene->GetTerrainLayer3Ds()->AddSTKTerrainLayer(StdStringToUnicode(server), nameText);
    if (!accessor)
        return wrapper;
    // Setting the page's name on the accessor lets IndexOf and RemoveAt find it under that name.
    accessor->SetName(nameText);
    wrapper->SetOwnership(false);
    wrapper->SetQZTerrainAccessor(accessor);
    m_listTerrains.AddHead(wrapper);
    return wrapper;
}

void VXTerrainLayers::DropWrapperOf(const QZR::QZTerrainAccessor* accessor)
{
    // The loop advances only past entries it keeps and removes the entry at the position
    // otherwise, so every listed wrapper of that accessor is dropped, not just the first.
    auto position = m_listTerrains.GetHeadPosition();
    while (!m_listTerrains.IsEOF(position))
    {
        const boost::shared_ptr<VXTerrainLayer> wrapper = m_listTerrains.GetAt(position);
        if (wrapper->GetQZTerrainAccessor() != accessor)
        {
            m_listTerrains.GetNext(position);
            continue;
        }
        wrapper->SetQZTerrainAccessor(nullptr);
        m_listTerrains.RemoveAt(position);
    }
}

bool VXTerrainLayers::RemoveAt(const FB::variant& key)
{
    QZR::QZTerrainManager* manager = TerrainManager();
    const std::optional<CollectionKey> parsed = CollectionKey::Parse(key);
    if (!manager || !parsed)
        return false;
    QZR::SyncTerrainManager lock(manager);
    // A number is used as it is; an empty name gives -1 without a search; IndexOf runs while this
    // lock is held and takes the lock again.
    const int index = !parsed->IsName()       ? parsed->index
                      : parsed->name->empty() ? -1
                                              : IndexOf(*parsed->name);
    // An unknown name is logged and refused here; a negative number goes on to the range check.
    if (parsed->IsName() && index < 0)
    {
        LogNoEntry("RemoveAt", "the terrain collection", key, false);
        return false;
    }
    // Checked against the manager's count before any accessor is read.
    if (!IsEntryPosition(index, manager->GetAccessorCount(), "RemoveAt"))
        return false;
    const QZR::QZTerrainAccessor* accessor = manager->GetAccessorAt(index);
    if (!accessor)
        return false;
    // The wrapper is unbound before the manager removes the accessor, so no listed wrapper keeps a
    // pointer to it.
    DropWrapperOf(accessor);
    return manager->RemoveTerrainAccessor(index);
}

bool VXTerrainLayers::Insert(const boost::shared_ptr<VXTerrainLayer>& terrain, int index)
{
    QZR::QZTerrainManager* manager = TerrainManager();
    QZR::QZTerrainAccessor* accessor = terrain ? terrain->GetQZTerrainAccessor() : nullptr;
    // Only negative positions are refused here; a position beyond the count is passed to the
    // manager.
    if (!manager || index < 0 || !accessor)
        return false;
    QZR::SyncTerrainManager lock(manager);
    // A name already in the scene is refused, which also refuses a wrapper whose terrain is
    // already there.
    if (TerrainList()->FindTerrainName(accessor->GetName()) >= 0)
        return false;
    // The manager takes over an accessor its wrapper owned; one held elsewhere stays there.
    if (!terrain->GetOwnership())
        return false;
    if (!manager->InsertTerrainAccessor(index, accessor, accessor->GetType()))
        return false;
    // Ownership passes to the manager only after it accepted the accessor; on failure the wrapper
    // keeps owning it.
    terrain->SetOwnership(false);
    m_listTerrains.AddHead(terrain);
    return true;
}

void VXTerrainLayers::ResetTerrain()
{
    QZR::QZScene3D* scene = GetQZScene3D();
    QZR::QZRenderParam* param = scene ? scene->GetRenderParam() : nullptr;
    // Each link in the chain may be missing, and then nothing is reset.
    if (QZR::QZGlobalGrid* grid = param ? param->GetGlobalGrid() : nullptr)
        grid->ResetTerrain();
}

bool VXTerrainLayers::MoveTo(int index, int target)
{
    QZR::QZTerrainLayer3Ds* list = TerrainList();
    // A refused move returns false without a reset; the other moves below follow the same pattern.
    if (!list || !list->MoveTo(index, target))
        return false;
    ResetTerrain();
    return true;
}

bool VXTerrainLayers::MoveToTop(int index)
{
    QZR::QZTerrainLayer3Ds* list = TerrainList();
    if (!list || !list->MoveTop(index))
        return false;
    ResetTerrain();
    return true;
}

bool VXTerrainLayers::MoveToBottom(int index)
{
    QZR::QZTerrainLayer3Ds* list = TerrainList();
    if (!list || !list->MoveBottom(index))
        return false;
    ResetTerrain();
    return true;
}

bool VXTerrainLayers::MoveDown(int index)
{
    QZR::QZTerrainLayer3Ds* list = TerrainList();
    if (!list || !list->MoveDown(index))
        return false;
    ResetTerrain();
    return true;
}

bool VXTerrainLayers::MoveUp(int index)
{
    QZR::QZTerrainLayer3Ds* list = TerrainList();
    if (!list || !list->MoveUp(index))
        return false;
    ResetTerrain();
    return true;
}
