// The scene loader, its part that reads a scene document's layers and terrains: what is cached
// opens at once, the rest gets a placeholder until its configuration arrives.

#include "Base/EngineCodes.h"
#include "Base/FilePaths.h"
#include "Base/InstanceRegistry.h"
#include "Base/MessageLog.h"
#include "Conversions.h"
#include "Disk/CachePaths.h"
#include "GlobalConstants.h"
#include "Layers/VXLayer3D.h"
#include "Layers/VXLayer3DOSGBFile.h"
#include "Layers/VXLayer3DVolumeFile.h"
#include "Layers/VXLayer3Ds.h"
#include "Layers/VXTerrainLayer.h"
#include "Layers/VXTerrainLayers.h"
#include "Requests/CacheConfigueFile.h"
#include "Scene/SceneLoader.h"
#include "Scene/SceneLoaderParts.h"
#include "Scene/VXScene.h"
#include "Services/CacheAccessKeys.h"
#include "Services/LayerKinds.h"
#include "Services/SceneDocument.h"
#include "Services/ServerAccess.h"
#include "Services/VXSupportTools.h"

#include <KoBase3D/QZMathEngine.h>
#include <KoCacheFile/QZMapCacheFile.h>
#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoNetToolkit/QZHttpHelper.h>
#include <KoNetToolkit/QZWebDownloadCurl.h>
#include <KoRender/QZGlobalGrid.h>
#include <KoRender/QZTerrainAccessor.h>
#include <KoRender/QZTerrainManager.h>
#include <KoScene/QZLayer3D.h>
#include <KoScene/QZLayer3DManager.h>
#include <KoScene/QZLayer3Ds.h>
#include <KoScene/QZLayerURLParameter.h>
#include <KoScene/QZRenderParam.h>
#include <KoScene/QZScene3D.h>
#include <KoScene/QZTerrainLayer3Ds.h>
#include <KoStream/QZFile.h>
#include <KoToolkit/QZCompress.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZMarkup.h>
#include <algorithm>
#include <boost/make_shared.hpp>
#include <memory>
#include <optional>
#include <utility>

using PLTX::PltxUnicodeString;
using QZR::QZFile;
using QZR::QZGeoSpatialDownloadRequest;
using QZR::QZMarkup;
using Types = VXSupportTools;
using SceneLoading::kPlaceholderTerrainType;
using SceneLoading::MakeWrapper;
using SceneLoading::ReadChild;

// Reads each ovl:Layer child of the current element in turn. Entries with no names or no type are
// skipped silently, and so are entries whose names fail the file-name check, with a log record.
// Only an entry whose type has no known kind makes the result false; every other entry is opened
// or placed and leaves the result as it was.
bool SceneLoader::ParseLayers(QZMarkup& markup,
                              const PltxUnicodeString& server,
                              FolderListing& known)
{
    bool result = true;
    // The entries of a scene mostly share their type: its kind is looked up when it changes.
    bool typeKnown = false;
    // The type text of the last entry read and its kind; the kind is null when that type is
    // unknown.
    std::string lastType;
    const LayerKinds::LayerKind* lastKind = nullptr;
    // Buffer for the child texts read as views; each read may reuse it.
    std::string spare;
    while (markup.FindChildElem(u"ovl:Layer"))
    {
        // The entry is entered here, and every path below leaves it with OutOfElem, so the next
        // search finds this layer's siblings.
        markup.IntoElem();
        // The children are searched in document order, each after the one found before.
        PltxUnicodeString layerName;
        PltxUnicodeString dataName;
        ReadChild(markup, u"ovl:LayerName", layerName);
        if (!ReadChild(markup, u"ovl:dataName", dataName))
        {
            // On this fallback the child position is reset, so the ovl:LayerType search below
            // starts from the first child again.
            ReadChild(markup, u"ovl:LayerDataName", dataName);
            markup.ResetChildPos();
        }
        if (layerName.IsEmpty() || dataName.IsEmpty() || !markup.FindChildElem(u"ovl:LayerType"))
        {
            markup.OutOfElem();
            continue;
        }
        // Compared as read: the kind's name is made only when the type changes.
        const std::string_view typeText = markup.GetChildDataUtf8View(spare);
        // typeKnown forces a lookup for the first entry even when its type text is empty.
        // Otherwise the empty text would equal the initial empty lastType, and the null kind would
        // be kept without a lookup.
        if (!typeKnown || typeText != lastType)
        {
            // lastType keeps its own copy, as the view may rest on spare, which the alias read
            // below reuses.
            lastType.assign(typeText);
            lastKind = LayerKinds::ByDocumentName(PltxUnicodeString().FromStd(lastType));
            typeKnown = true;
        }
        // The names are checked after the kind lookup, so the cached kind also follows entries
        // that end up skipped.
        if (!IsSafeFileName(layerName) || !IsSafeFileName(dataName))
        {
            QZ_LOG(400, PltxUnicodeString("skipped a layer entry whose names are no file names"));
            markup.OutOfElem();
            continue;
        }
        // The alias may come before the type in the entry, so the search for it starts again from
        // the first child.
        markup.ResetChildPos();
        const std::string_view dataSource = markup.FindChildElem(u"ovl:DataSourceAlias")
                                                ? markup.GetChildDataUtf8View(spare)
                                                : std::string_view();
        // A web-address source is opened directly, without the kind table. An entry of unknown
        // type therefore does not fail here.
        if (SceneDocument::IsWebAddress(dataSource))
        {
            const PltxUnicodeString address = PltxUnicodeString().FromStd(dataSource);
            markup.ResetChildPos();
            PltxUnicodeString typeCode;
            // The layer type is 0 when the entry has no ovl:LayerDataType child; otherwise it is
            // the child's trimmed text read as an integer.
            const int layerType =
                ReadChild(markup, u"ovl:LayerDataType", typeCode) ? typeCode.Trim().ToInt() : 0;
            markup.ResetChildPos();
            OpenLayerByURL(layerName, dataName, server, address, layerType, markup);
            markup.OutOfElem();
            continue;
        }

        const LayerKinds::LayerKind* kind = lastKind;
        if (!kind)
        {
            QZ_LOG(400,
                   PltxUnicodeString("left a layer entry of unknown type ") +
                       PltxUnicodeString().FromStd(lastType) + ": " + layerName);
            // The remaining entries are still read; only the returned result records the failure.
            result = false;
            markup.OutOfElem();
            continue;
        }
        PltxUnicodeString extension = *kind->documentExtension;
        PltxUnicodeString imageFile;
        if (kind->type == LayerKinds::VXLayer3DImageFile &&
            ReadChild(markup, u"ovl:DataSourceAlias", imageFile))
        {
            // An image file of its own kind is cached as a 3D image cache.
            const PltxUnicodeString fileExt = QZFile::GetExt(imageFile);
            // The kind's extension is kept when the alias has no extension or has the image cache
            // extension, compared without regard to case.
            if (!fileExt.IsEmpty() && fileExt.CompareNoCase(g_strImageCacheExt) != 0)
                extension = g_strImageCache3DExt;
        }
        const PltxUnicodeString remotePath =
            LayerKinds::RemotePath(*kind, dataName, layerName, extension);
        // The alias is rewritten only when the current child is the alias element, so the stored
        // entry names the local copy of the remote path.
        if (markup.GetChildTagNameUtf8() == "ovl:DataSourceAlias")
            markup.SetChildData(SceneDocument::LocalAlias(remotePath));
        markup.ResetChildPos();
        // Background kinds first get a placeholder and a configuration download; the other kinds
        // are opened from the remote path at once.
        if (kind->route == LayerKinds::LoadRoute::Background)
            AddDownloadedData(layerName, dataName, server, remotePath, kind->type, markup, known);
        else
            OpenLayerByURL(layerName, dataName, server, remotePath, kind->type, markup);
        markup.OutOfElem();
    }
    return result;
}

// Places each ovl:Terrain child through AddDownloadedData as a terrain file. Unlike layers, the
// data name must be in ovl:dataName, and the function always returns true.
bool SceneLoader::ParseTerrains(QZMarkup& markup,
                                const PltxUnicodeString& server,
                                FolderListing& known)
{
    while (markup.FindChildElem(u"ovl:Terrain"))
    {
        markup.IntoElem();
        PltxUnicodeString layerName;
        PltxUnicodeString dataName;
        if (!ReadChild(markup, u"ovl:LayerName", layerName) ||
            !ReadChild(markup, u"ovl:dataName", dataName) || layerName.IsEmpty() ||
            dataName.IsEmpty())
        {
            markup.OutOfElem();
            continue;
        }
        if (!IsSafeFileName(layerName) || !IsSafeFileName(dataName))
        {
            QZ_LOG(400, PltxUnicodeString("skipped a terrain entry whose names are no file names"));
            markup.OutOfElem();
            continue;
        }
        PltxUnicodeString remotePath;
        markup.ResetChildPos();
        // Without an ovl:DataSourceAlias child, remotePath stays empty. AddDownloadedData then
        // finds no configuration, adds only the placeholder and logs.
        if (markup.FindChildElem(u"ovl:DataSourceAlias"))
        {
            remotePath = LayerKinds::TerrainRemotePath(dataName);
            markup.SetChildData(SceneDocument::LocalAlias(remotePath));
        }
        AddDownloadedData(layerName,
                          dataName,
                          server,
                          remotePath,
                          LayerKinds::VXLayer3DTerrainFile,
                          markup,
                          known);
        markup.OutOfElem();
    }
    return true;
}

void SceneLoader::AddDownloadedData(const PltxUnicodeString& layerName,
                                    const PltxUnicodeString& dataName,
                                    const PltxUnicodeString& server,
                                    const PltxUnicodeString& remotePath,
                                    int layerType,
                                    QZMarkup& entry,
                                    FolderListing& known)
{
    // Every placeholder needs the engine, so without it nothing is added or queued.
    if (!Engine())
        return;
    // A cached configuration stays: the download replaces it once the new one arrived whole.
    // What it makes stale in its folder (the tile index, the tiles changed since its revision) is
    // dealt with when it arrives. The data-set folders there are known from one listing of
    // their kind's folder.
    // The path in UTF-8, which keys the waiting configurations; its room is kept for the next
    // layer.
    thread_local std::string key;
    // The string is thread_local and keeps the previous layer's text, so it is cleared first. It
    // stays empty when remotePath is empty, because then no cache path is asked for.
    key.clear();
    PltxUnicodeString configPath = remotePath.IsEmpty()
                                       ? PltxUnicodeString()
                                       : VXSupportTools::GetServiceFileCachePath(
                                             server, remotePath, false, nullptr, &known, &key);

    PltxUnicodeString url = QZGeoSpatialDownloadRequest::UrlGetDataConfig(
        server, dataName, PltxUnicodeString(), PltxUnicodeString(), 1.0);
    // This is taken before configPath may be moved into the placeholder below, so it still
    // reflects the cache path lookup.
    const bool noConfig = configPath.IsEmpty();
    // In EachFile mode the path and the address are both needed again for QueueDownload, so they
    // are copied rather than moved.
    const bool eachFile = m_downType == ConfigueDownType::EachFile;
    if (layerType == LayerKinds::VXLayer3DTerrainFile)
        url = AddTerrainPlaceholder(layerName, dataName, url, entry.GetSubDoc());
    else
        // The placeholder keeps the path, which only a download of its own needs again.
        url = AddLayerPlaceholder(layerName,
                                  dataName,
                                  std::move(url),
                                  eachFile ? configPath : std::move(configPath),
                                  layerType,
                                  entry);
    // The placeholder is already in place at this point; only the configuration is left out.
    if (noConfig)
    {
        QZ_LOG(400, PltxUnicodeString("no configuration to load for ") + layerName);
        return;
    }

    {
        QZR::QZMutexLocker lock(m_loadMutex);
        // The layer is registered under the UTF-8 key while the lock is held. The download is
        // queued after the lock is released.
        m_waiting.Add(key, layerName, !eachFile, eachFile ? PltxUnicodeString() : std::move(url));
    }
    if (eachFile)
        QueueDownload(url, configPath);
}

// Returns the address to ask the configuration with. On every path where a layer was created, the
// kind's fileExtension parameter is appended. When there is no placeholder kind, or the name is
// already taken, the address is returned unchanged.
PltxUnicodeString SceneLoader::AddLayerPlaceholder(const PltxUnicodeString& layerName,
                                                   const PltxUnicodeString& dataName,
                                                   PltxUnicodeString url,
                                                   PltxUnicodeString configPath,
                                                   int layerType,
                                                   QZMarkup& entry)
{
    // Engine() must not be null; AddDownloadedData checks this before calling.
    QZR::QZLayer3Ds* layers = Engine()->GetLayer3Ds();
    const LayerKinds::LayerKind* layerKind = LayerKinds::ByType(layerType);
    if (!layerKind || layerKind->placeholderType == LayerKinds::VXLayer3DTypeNone)
        return url;
    const int kind = layerKind->placeholderType;
    // The address a placeholder's kind asks its configuration with.
    const auto address = [&url, layerKind]
    {
        if (layerKind->fileExtensionParam)
            url += PltxUnicodeString(u"&fileExtension=") + *layerKind->fileExtensionParam;
        // This moves the url out, so the lambda may be called only once; each return path calls it
        // at most once.
        return std::move(url);
    };

    QZR::QZLayer3D* placeholder = nullptr;
    {
        QZR::SyncLayer3Ds sync(layers);
        // An existing layer of that name is kept, and no wrapper seed is added.
        if (layers->FindName(layerName) >= 0)
            return url;
        std::unique_ptr<QZR::QZLayer3D> layer(QZR::QZLayer3DManager::CreateLayer3D(kind));
        if (!layer)
        {
            QZ_LOG(400, PltxUnicodeString("the engine made no placeholder for ") + layerName);
            return address();
        }
        layer->SetName(layerName);
        layer->ReadSceneEntry(entry);
        // The layer goes in at index 0. If the insert fails, the unique_ptr deletes it.
        if (!layers->InsertLayer(layer.get(), 0))
            return address();
        // After a successful insert, the layer list owns the layer.
        placeholder = layer.release();
    }
    // The seed is added outside the layer lock. Volume-file placeholders get the volume wrapper
    // and the others the generic one; each seed carries the data name and the cache path.
    if (m_VXLayer3Ds)
        m_VXLayer3Ds->AddWrapperSeed(placeholder,
                                     {kind == LayerKinds::VXLayer3DVolumeFile
                                          ? &MakeWrapper<VXLayer3DVolumeFile>
                                          : &MakeWrapper<VXLayer3D>,
                                      UnicodeToStdString(dataName),
                                      std::move(configPath)});
    return address();
}

// Adds a terrain accessor placeholder and returns its data address with the compressType
// parameter. When the name is already taken, the address is returned unchanged. Engine() must not
// be null.
PltxUnicodeString SceneLoader::AddTerrainPlaceholder(const PltxUnicodeString& layerName,
                                                     const PltxUnicodeString& dataName,
                                                     const PltxUnicodeString& url,
                                                     const PltxUnicodeString& entryXml)
{
    QZR::QZScene3D* const scene = Engine();
    QZR::QZTerrainManager* manager = scene->GetTerrainManager();
    PltxUnicodeString address = url;
    QZR::QZTerrainAccessor* placeholder = nullptr;
    {
        QZR::SyncTerrainManager sync(manager);
        // An existing terrain of that name is kept, and no wrapper is added.
        if (scene->GetTerrainLayer3Ds()->FindTerrainName(layerName) >= 0)
            return url;
        address += PltxUnicodeString(u"&compressType=") + g_strCompressTypeParam;
        std::unique_ptr<QZR::QZTerrainAccessor> accessor(
            QZR::QZLayer3DManager::CreateTerrainAccessor(kPlaceholderTerrainType));
        if (!accessor)
        {
            QZ_LOG(400,
                   PltxUnicodeString("the engine made no terrain placeholder for ") + layerName);
            return address;
        }
        accessor->SetName(layerName);
        accessor->SetDataURL(address);
        accessor->FromXML(entryXml, 1, 0, PltxUnicodeString());
        accessor->SetRenderParam(scene->GetRenderParam());
        // If the append fails, the unique_ptr deletes the accessor; once appended, the manager
        // holds it.
        if (!manager->AppendTerrainAccessor(accessor.get(), kPlaceholderTerrainType))
            return address;
        placeholder = accessor.release();
    }
    auto wrapper = boost::make_shared<VXTerrainLayer>();
    // The wrapper is marked not to own the accessor, which the manager holds after the append.
    wrapper->SetOwnership(false);
    wrapper->SetQZTerrainAccessor(placeholder);
    wrapper->SetDataName(UnicodeToStdString(dataName));
    if (m_VXTerrainLayers)
        m_VXTerrainLayers->AddWrapper(wrapper);
    // AddDownloadedData registers this address, including the compressType parameter, as the
    // layer's waiting download.
    return address;
}
