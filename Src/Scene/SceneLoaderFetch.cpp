// The scene loader, its part that fetches scene documents: the scenes folder of a server and the
// zipped or plain document, which replaces the cached one only when it is whole and well-formed.

#include "Base/EngineCodes.h"
#include "Base/FilePaths.h"
#include "Base/InstanceRegistry.h"
#include "Base/MessageLog.h"
#include "Conversions.h"
#include "Disk/CacheBudget.h"
#include "Disk/CachePaths.h"
#include "GlobalConstants.h"
#include "Layers/VXLayer3D.h"
#include "Layers/VXLayer3DOSGBFile.h"
#include "Layers/VXLayer3DVolumeFile.h"
#include "Layers/VXLayer3Ds.h"
#include "Layers/VXTerrainLayer.h"
#include "Layers/VXTerrainLayers.h"
#include "Requests/CacheConfigueFile.h"
#include "Scene/SceneDocumentSaves.h"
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

using PLTX::PltxUnicodeString;
using QZR::QZFile;
using QZR::QZGeoSpatialDownloadRequest;
using QZR::QZMarkup;
using Types = VXSupportTools;

namespace
{
const PltxUnicodeString kSceneDocumentExt(u".xml");
const PltxUnicodeString kUnpackedSceneDocument(u"scene.xml");

/// The document read from the file at `path` when that is a plain file holding a well-formed XML
/// document; null otherwise.
std::unique_ptr<QZMarkup> ReadXmlDocument(const PltxUnicodeString& path)
{
    auto markup = std::make_unique<QZMarkup>();
    if (IsPlainFile(path) && markup->Load(path) && markup->FindElem())
        return markup;
    return nullptr;
}

/// True when the file at `path` is a plain file holding a well-formed XML document.
bool IsXmlDocument(const PltxUnicodeString& path)
{
    return ReadXmlDocument(path) != nullptr;
}

/// Moves a fetched scene document to `document` when it is a well-formed XML document, and gives
/// the document as read for that check once it is there; the cached document stays otherwise,
/// with a log record. `url` is the address it came from, for the records.
std::unique_ptr<QZMarkup> AcceptDocument(const PltxUnicodeString& fetched,
                                         const PltxUnicodeString& document,
                                         const PltxUnicodeString& url)
{
    std::unique_ptr<QZMarkup> read = ReadXmlDocument(fetched);
    if (read)
    {
        CacheBudget::Arrival arrival(document);
        arrival.SetAddress(url);
        return QZFile::Rename(fetched, document) && arrival.Keep() ? std::move(read) : nullptr;
    }
    QZ_LOG(400,
           PltxUnicodeString("a fetched scene document is no XML document; the cached one "
                             "stays: ") +
               document);
    return nullptr;
}

/// Downloads a zipped scene document and puts its "scene.xml" at `document`. The archive is
/// unpacked in a folder of its own beside the document, so its entries reach neither the
/// document nor its neighbours; the document is replaced only when the archive unpacked whole
/// and held a plain, well-formed "scene.xml". True when the download succeeded: whatever it
/// held, the cached document is the one to open. `read` takes the new document as read for its
/// check when it replaced the cached one.
bool FetchZippedDocument(const PltxUnicodeString& url,
                         const PltxUnicodeString& basePath,
                         const PltxUnicodeString& document,
                         std::unique_ptr<QZMarkup>& read)
{
    const PltxUnicodeString unpackFolder = basePath + u".unzip/";
    SceneLoading::RemoveLeftoverFolder(unpackFolder);
    if (!QZFile::MkDirEx(unpackFolder))
    {
        QZ_LOG(400, PltxUnicodeString("no folder to unpack a scene document in: ") + unpackFolder);
        return false;
    }
    const PltxUnicodeString archive = unpackFolder + u"download.scenezip";
    const bool result = ServerAccess::Fetch(url, archive);
    if (result)
    {
        if (QZR::QZCompress::MiniUnZip(archive, true))
            read = AcceptDocument(unpackFolder + kUnpackedSceneDocument, document, url);
        else
            QZ_LOG(400,
                   PltxUnicodeString("a scene archive gave no whole scene.xml; the cached "
                                     "document stays: ") +
                       document);
    }
    QZFile::RmDirEx(unpackFolder);
    return result;
}

/// Downloads a plain scene document beside `document` and moves it there when it is whole and
/// well-formed. True when the download succeeded.
bool FetchPlainDocument(const PltxUnicodeString& url, const PltxUnicodeString& document)
{
    return ServerAccess::FetchDocument(url, document, &IsXmlDocument);
}

} // namespace

PltxUnicodeString SceneLoader::GetScenesFolder(const PltxUnicodeString& server)
{
    const PltxUnicodeString name = VXSupportTools::ServiceURLToFolderName(server);
    if (name.IsEmpty() || !BuildCachePath(PltxUnicodeString(), {name}))
        return PltxUnicodeString();
    return QZFile::GetAbsolutePath(g_strCachePath.Get(), name + u"/Scenes/");
}

PltxUnicodeString SceneLoader::FetchZippedSceneDocument(const PltxUnicodeString& server,
                                                        const PltxUnicodeString& sceneName,
                                                        std::unique_ptr<QZMarkup>* read)
{
    SceneDocumentSaves::Finish();
    const PltxUnicodeString folder = GetScenesFolder(server);
    if (folder.IsEmpty() || !IsSafeFileName(sceneName) || !VXSupportTools::LoginServer(server))
        return PltxUnicodeString();
    const PltxUnicodeString url = QZGeoSpatialDownloadRequest::UrlGetSceneInfo(
        server, sceneName, PltxUnicodeString(), PltxUnicodeString(), 1.0);
    const PltxUnicodeString basePath = folder + sceneName;
    const PltxUnicodeString document = basePath + kSceneDocumentExt;
    std::unique_ptr<QZMarkup> fetched;
    if (!QZFile::MkDirEx(folder) || !FetchZippedDocument(url, basePath, document, fetched) ||
        !IsPlainFile(document))
        return PltxUnicodeString();
    if (read)
        *read = std::move(fetched);
    return document;
}

PltxUnicodeString SceneLoader::DownloadSceneXML(const PltxUnicodeString& server,
                                                const PltxUnicodeString& sceneName,
                                                bool zippedServer,
                                                std::unique_ptr<QZMarkup>& read)
{
    const bool cacheOnly = m_downType == ConfigueDownType::CacheOnly;
    if (!cacheOnly)
    {
        m_bZippedSceneServer = zippedServer;
        if (zippedServer)
            return FetchZippedSceneDocument(server, sceneName, &read);
    }
    const PltxUnicodeString folder = GetScenesFolder(server);
    if (folder.IsEmpty() || !IsSafeFileName(sceneName))
        return PltxUnicodeString();
    if (!VXSupportTools::LoginServer(server))
        return PltxUnicodeString();

    PltxUnicodeString url = QZGeoSpatialDownloadRequest::UrlGetSceneInfo(
        server, sceneName, PltxUnicodeString(), PltxUnicodeString(), 1.0);
    const PltxUnicodeString document = folder + sceneName + kSceneDocumentExt;
    bool done = false;
    if (cacheOnly)
    {
        done = QZFile::IsExist(document);
        if (done)
            CacheBudget::Touch(document);
    }
    else if (url.Replace(PltxUnicodeString(u".scenezip"), kSceneDocumentExt) == 1)
        done = QZFile::MkDirEx(folder) && FetchPlainDocument(url, document);
    return done ? document : PltxUnicodeString();
}
