#include "Services/VXSupportTools.h"

#include "Base/EngineCodes.h"
#include "Base/FilePaths.h"
#include "Base/MessageLog.h"
#include "Disk/CachePaths.h"
#include "Disk/FileFetch.h"
#include "GlobalConstants.h"
#include "Services/LayerKinds.h"
#include "Services/ServiceAccessSettings.h"
#include "Settings/PluginVersionFile.h"

#include <KoBase/PltxArray.h>
#include <KoBase/PltxList.h>
#include <KoBase3D/QZBigInt.h>
#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoNetToolkit/QZHttpHelper.h>
#include <KoStream/QZCacheFile.h>
#include <KoStream/QZFile.h>
#include <KoToolkit/QZ3DesEncrypt.h>
#include <KoToolkit/QZHashCode.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZMarkup.h>
#include <array>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <utility>

using PLTX::PltxUnicodeString;
using QZR::QZFile;
using QZR::QZGeoSpatialDownloadRequest;
using QZR::QZHttpHelper;
using QZR::QZMarkup;

namespace
{
/// Tile files of a cache and their continuation files.
const PltxUnicodeString kTileFileExt(u".gc");
const PltxUnicodeString kTileFileMoreExt(u".gc00");
/// Folders of a model cache's textures, each with its own tile files.
const char16_t* const kTextureFolders[] = {u"/Texture/", u"/Texture_LOD_1/", u"/Texture_LOD_2/"};

/// Root of "temp.xml".
const PltxUnicodeString kSettingsRoot(u"GavronaTessaro4TForOrvalon");
const PltxUnicodeString kAppSettings(u"ovl:AppSettings");
const PltxUnicodeString kVersionRequestPath(u"/Mondrel/Tessaro/for3D/pluginversion.xml");
const PltxUnicodeString kUpdateTileInfoFile(u"UpdateTileInfo.xml");

using EngineCodes::kDegreesToRadians;
using EngineCodes::kRadiansToDegrees;

/// The server part of the cache (cache root + server folder), as the paths below it are written
/// and in UTF-8, as they are looked up.
struct ServerFolder
{
    PltxUnicodeString text;
    std::string utf8;
};

/// The server part of the cache, kept by the thread until its next call; null (logged) for a
/// refused address or an unsettled root.
const ServerFolder* ServerCacheFolder(const PltxUnicodeString& url)
{
    // A scene asks for one server's folder once per layer: the folder a thread built last is
    // kept with the address and the root it was built from, and given in place. The root is
    // compared each time, as it may change.
    struct Last
    {
        PltxUnicodeString url;
        PltxUnicodeString name;
        PltxUnicodeString root;
        ServerFolder folder;
    };
    thread_local Last last;
    const bool sameUrl = !last.name.IsEmpty() && url == last.url;
    if (sameUrl && !last.folder.text.IsEmpty() &&
        g_strCachePath.With([](const PltxUnicodeString& root) { return root == last.root; }))
        return &last.folder;
    if (!sameUrl)
    {
        last.folder.text.Empty();
        const PltxUnicodeString name = VXSupportTools::ServiceURLToFolderName(url);
        if (name.IsEmpty())
            return nullptr;
        last.url = url;
        last.name = name;
    }
    // The root the folder is built from, as set.
    last.root = g_strCachePath.Get();
    std::optional<PltxUnicodeString> folder = BuildCachePath(PltxUnicodeString(), {last.name});
    if (!folder)
    {
        last.folder.text.Empty();
        return nullptr;
    }
    last.folder.text = std::move(*folder);
    last.folder.utf8 = last.folder.text.ToStd();
    return &last.folder;
}

/// True when every part of a path from a server, split at "/", is a safe name; empty parts
/// (a leading "/" or "//") are skipped, and at least one part must be there.
bool IsSafeServerPath(const PltxUnicodeString& path)
{
    // A scene asks this of every layer: a path of plain characters is judged in one pass, and
    // only one that may be refused is split, so that the refusal names the part.
    const char16_t* at = path.str().data();
    const char16_t* const end = at + path.str().size();
    const char16_t* partStart = at;
    bool plain = true;
    bool anyPart = false;
    for (;; ++at)
    {
        if (at == end || *at == u'/')
        {
            const size_t length = static_cast<size_t>(at - partStart);
            const bool dots = (length == 1 || length == 2) && partStart[0] == u'.' &&
                              partStart[length - 1] == u'.';
            if (dots)
            {
                plain = false;
                break;
            }
            anyPart = anyPart || length > 0;
            if (at == end)
                break;
            partStart = at + 1;
            continue;
        }
        // Printable ASCII other than the separators and ':' is safe without a call.
        const char16_t c = *at;
        if (!(c >= 0x20 && c < 0x7F && c != u'\\' && c != u':') && !IsSafeFileNameChar(c))
        {
            plain = false;
            break;
        }
    }
    if (plain && anyPart)
        return true;
    PLTX::PltxArray<PltxUnicodeString> parts;
    if (path.Split(PltxUnicodeString(u"/"), parts, false) == 0)
    {
        QZ_LOG(400, PltxUnicodeString("refused an empty server path"));
        return false;
    }
    for (const PltxUnicodeString& part : parts)
    {
        if (!IsSafeFileName(part))
            return false;
    }
    return true;
}

/// Makes the folder when it is missing; true when this call made it, so that it holds nothing
/// yet and needs no look inside.
bool MakeFolder(const PltxUnicodeString& folder)
{
    bool made = false;
    return QZFile::MkDirEx(folder, &made) && made;
}

/// The same, asking `known` first: a folder it lists costs nothing, one it knows missing one
/// make as spelled. `path` is `folder` in UTF-8.
bool MakeFolder(std::u16string_view folder, const std::string& path, FolderListing& known)
{
    const FolderListing::Look look = known.Find(path);
    if (look == FolderListing::Look::There)
        return false;
    // Its parent is there as spelled and holds nothing of its name in any case.
    bool made = look == FolderListing::Look::Missing && ::mkdir(path.c_str(), 0777) == 0;
    if (!made)
        made = MakeFolder(PltxUnicodeString(std::u16string(folder)));
    if (made)
        known.Made(path);
    return made;
}

/// Deletes a file that may well be missing. Asking first costs what a failed delete costs, and
/// keeps a "no such file" record per layer out of the log.
void DeleteIfThere(const PltxUnicodeString& path)
{
    if (QZFile::IsExist(path))
        QZFile::Delete(path);
}

/// "ovl:" + the decimal hash of a server address: the name of its entry in "temp.xml".
PltxUnicodeString KeyIndexName(const PltxUnicodeString& url)
{
    return PltxUnicodeString(u"ovl:") + PltxUnicodeString::From(static_cast<long long>(
                                            QZR::QZHashCode::FastStringToHashCode(url)));
}

/// The parts a.b.c of a version text; nothing when the text has fewer than three parts or one
/// of the three is not a plain decimal number.
std::optional<std::array<long long, 3>> ParseVersion(PltxUnicodeString text)
{
    text.Trim();
    PLTX::PltxArray<PltxUnicodeString> parts;
    if (text.Split(PltxUnicodeString(u"."), parts, true) < 3)
        return std::nullopt;
    std::array<long long, 3> version{};
    for (size_t i = 0; i < version.size(); ++i)
    {
        const PltxUnicodeString& part = parts[static_cast<uint32_t>(i)];
        if (part.IsEmpty() || part.GetLength() > 9)
            return std::nullopt;
        for (int c = 0; c < part.GetLength(); ++c)
        {
            if (part.GetAt(c) < u'0' || part.GetAt(c) > u'9')
                return std::nullopt;
        }
        version[i] = part.ToLong();
    }
    return version;
}

/// True when a.b.c is below the packed version (a << 16) | (b << 8) | c, part by part, so that a
/// part of 256 or more never counts towards the part before it.
bool IsVersionBelow(const std::array<long long, 3>& version, int32_t minimum)
{
    const std::array<long long, 3> wanted = {
        static_cast<long long>(minimum >> 16), (minimum >> 8) & 0xFF, minimum & 0xFF};
    return version < wanted;
}

/// JSON string text of `text`: quotes, backslashes and control characters escaped.
PltxUnicodeString JsonEscaped(const PltxUnicodeString& text)
{
    PltxUnicodeString escaped;
    for (int i = 0; i < text.GetLength(); ++i)
    {
        const char16_t c = text.GetAt(i);
        if (c == u'"' || c == u'\\')
        {
            escaped += u'\\';
            escaped += c;
        }
        else if (c < 0x20)
        {
            escaped += PltxUnicodeString().Format("\\u%04x", static_cast<unsigned>(c));
        }
        else
        {
            escaped += c;
        }
    }
    return escaped;
}

/// Serialises the logins of this process, so that a server gets one login however many threads
/// ask for it. Held while the engine's session map takes its own lock, never the other way.
std::mutex& LoginMutex()
{
    static std::mutex mutex;
    return mutex;
}

/// Encrypts the key in a fetched key document and moves it into the key folder, readable by
/// the user only; the path of the stored file, or "" when it could not be stored encrypted (the
/// caller then deletes the fetched file).
PltxUnicodeString
StoreKeyFile(QZMarkup& markup, const PltxUnicodeString& key, const PltxUnicodeString& fetched)
{
    const PltxUnicodeString storeKey = ServiceAccessSettings::Load().strKeyStoreKey;
    const PltxUnicodeString cipher = QZR::QZ3DesEncrypt::EncryptString(key, storeKey);
    const PltxUnicodeString folder = VXSupportTools::GetAccessKeyFolder();
    // The fetched file is only the source of the copy below and goes after it: nothing of it
    // need reach the disk first.
    if (cipher.IsEmpty() || folder.IsEmpty() || !markup.SetData(cipher) ||
        !markup.SaveCache(fetched))
    {
        QZ_LOG(400, PltxUnicodeString("a cache access key could not be stored encrypted"));
        return PltxUnicodeString();
    }
    MakeFolder(folder);
    const PltxUnicodeString stored = folder + QZFile::GetTitle(fetched) + g_strAccessKeyExt;
    if (QZFile::IsExist(stored) || !QZFile::Copy(fetched, stored, false))
    {
        QZ_LOG(400, PltxUnicodeString("a cache access key file could not be put in ") + folder);
        return PltxUnicodeString();
    }
    std::error_code error;
    std::filesystem::permissions(QZFile::GetActualPath(stored).ToStd(),
                                 std::filesystem::perms::owner_read |
                                     std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace,
                                 error);
    if (error)
    {
        QZFile::Delete(stored);
        QZ_LOG(400, PltxUnicodeString("a cache access key file could not be made private"));
        return PltxUnicodeString();
    }
    QZFile::Delete(fetched);
    return stored;
}

/// Writes the title of a server's key file into "temp.xml": into its entry, or with
/// `addWhenMissing` into a new entry after "ovl:AppSettings". False when "temp.xml" is missing,
/// lacks its root or "ovl:AppSettings", has no entry to change, or cannot be saved.
bool WriteKeyIndex(const PltxUnicodeString& url,
                   const PltxUnicodeString& title,
                   bool addWhenMissing)
{
    const PltxUnicodeString tempFile = g_strTempSettingsFile.Get();
    const PltxUnicodeString name = KeyIndexName(url);
    std::lock_guard<std::mutex> lock(g_mutexTempSettingsFile);
    QZMarkup markup;
    if (tempFile.IsEmpty() || !QZFile::IsExist(tempFile) || !markup.Load(tempFile) ||
        !markup.FindElem(kSettingsRoot) || !markup.FindChildElem(kAppSettings))
        return false;
    markup.SetEncoding(QZMarkup::EncodingUtf8);
    if (markup.FindChildElem(name))
        markup.SetChildData(title);
    else if (!addWhenMissing || !markup.AddChildElem(name, title))
        return false;
    return markup.Save(tempFile);
}

void RememberKey(const PltxUnicodeString& url, const PltxUnicodeString& key)
{
    g_dictCacheAccessKeys.With([&](auto& dict) { dict.SetAt(url, key); });
}
} // namespace

PltxUnicodeString VXSupportTools::ServiceURLToFolderName(const PltxUnicodeString& url)
{
    PltxUnicodeString name;
    PltxUnicodeString query;
    if (!QZHttpHelper::QZParseURL3(url, name, query))
    {
        QZ_LOG(400, PltxUnicodeString("no cache folder for a service address that does not parse"));
        return PltxUnicodeString();
    }
    // The prefix and the ending are cut as whole texts, not as sets of characters.
    const PltxUnicodeString http(u"http://");
    if (name.Left(http.GetLength()) == http)
        name = name.Mid(http.GetLength());
    const PltxUnicodeString service(u"/rest/orvalon");
    if (name.GetLength() >= service.GetLength() && name.Right(service.GetLength()) == service)
        name = name.Left(name.GetLength() - service.GetLength());
    name.Replace(u'/', u'_');
    name.Replace(u':', u'_');
    name.Replace(u'.', u'_');
    if (!IsSafeFileName(name))
        return PltxUnicodeString();
    return name;
}

PltxUnicodeString VXSupportTools::GetLayerCacheConfigPath(const PltxUnicodeString& url,
                                                          const PltxUnicodeString& layerName,
                                                          const PltxUnicodeString& dataName,
                                                          int layerType,
                                                          bool dropIndex)
{
    const LayerKinds::LayerKind* kind = LayerKinds::ByType(layerType);
    if (kind && !kind->cacheExtension)
        kind = nullptr;
    if (kind && (!IsSafeFileName(dataName) || !IsSafeFileName(layerName)))
        return PltxUnicodeString();
    const ServerFolder* serverFolder = ServerCacheFolder(url);
    if (!serverFolder)
        return PltxUnicodeString();

    PltxUnicodeString folder = serverFolder->text;
    if (kind)
        folder += PltxUnicodeString(kind->folder) + dataName + "/";
    const bool made = MakeFolder(folder);
    if (dropIndex && !made && layerType == LayerKinds::VXLayer3DModel)
        DeleteIfThere(folder + g_strModelCacheIndexFile);
    if (dropIndex && !made && layerType == LayerKinds::VXLayer3DVector)
        DeleteIfThere(folder + g_strVectorCacheIndexFile);
    return kind ? folder + layerName + *kind->cacheExtension : PltxUnicodeString();
}

PltxUnicodeString VXSupportTools::GetServiceFileCachePath(const PltxUnicodeString& url,
                                                          const PltxUnicodeString& serverPath,
                                                          bool dropIndex,
                                                          bool* madeFolder,
                                                          FolderListing* known,
                                                          std::string* utf8Path)
{
    if (madeFolder)
        *madeFolder = false;
    if (!IsSafeServerPath(serverPath))
        return PltxUnicodeString();
    const ServerFolder* serverFolder = ServerCacheFolder(url);
    if (!serverFolder)
        return PltxUnicodeString();

    // A safe server path has no "\": its folder part ends at its last "/". The path is written
    // into room reserved for the whole of it, the folder part first; its UTF-8 form, which the
    // listing is asked with, is written beside it.
    const std::u16string_view remote(serverPath.str());
    const size_t nameStart = static_cast<size_t>(serverPath.ReverseFind(u'/') + 1);
    std::u16string text;
    text.reserve(serverFolder->text.str().size() + remote.size());
    text.append(serverFolder->text.str()).append(remote.substr(0, nameStart));
    text.append(remote.substr(nameStart));
    PltxUnicodeString path(std::move(text));
    const std::u16string_view folder =
        std::u16string_view(path.str()).substr(0, serverFolder->text.str().size() + nameStart);
    bool made = false;
    if (known || utf8Path)
    {
        std::string local;
        std::string& utf8 = utf8Path ? *utf8Path : local;
        utf8.reserve(serverFolder->utf8.size() + remote.size());
        utf8.assign(serverFolder->utf8);
        PLTX::AppendUtf8(utf8, remote.substr(0, nameStart));
        made = known ? MakeFolder(folder, utf8, *known)
                     : MakeFolder(PltxUnicodeString(std::u16string(folder)));
        PLTX::AppendUtf8(utf8, remote.substr(nameStart));
    }
    else
    {
        made = MakeFolder(PltxUnicodeString(std::u16string(folder)));
    }
    if (madeFolder)
        *madeFolder = made;
    if (dropIndex && !made)
        DropCacheIndex(path);
    return path;
}

void VXSupportTools::DropCacheIndex(const PltxUnicodeString& configPath)
{
    const PltxUnicodeString ext = QZFile::GetExt(configPath);
    if (ext.CompareNoCase(g_strModelCacheExt) == 0)
        DeleteIfThere(QZFile::GetDir(configPath) + g_strModelCacheIndexFile);
    else if (ext.CompareNoCase(g_strVectorCacheExt) == 0)
        DeleteIfThere(QZFile::GetDir(configPath) + g_strVectorCacheIndexFile);
}

PltxUnicodeString VXSupportTools::GetOnlineMapCacheDir(const PltxUnicodeString& url, int layerType)
{
    std::optional<PltxUnicodeString> folder;
    switch (layerType)
    {
    case LayerKinds::VXLayer3DOGCWMS:
    {
        const PltxUnicodeString name = ServiceURLToFolderName(url);
        if (!name.IsEmpty())
            folder = BuildCachePath(g_strWmsFolder, {name});
        break;
    }
    case LayerKinds::VXLayer3DOGCWMTS:
        folder = BuildCachePath(g_strOgcFolder, {});
        break;
    case LayerKinds::VXLayer3DCustomMapService:
    {
        const PltxUnicodeString name = ServiceURLToFolderName(url);
        if (!name.IsEmpty())
            folder = BuildCachePath(g_strCustomMapsFolder, {name});
        if (folder)
            *folder += u'/';
        break;
    }
    default:
        break;
    }
    return folder ? *folder : PltxUnicodeString();
}

int VXSupportTools::GetCacheFileStatus(const PltxUnicodeString& configPath,
                                       const PltxUnicodeString& key)
{
    const PltxUnicodeString folder = QZFile::GetDir(configPath);
    if (folder.IsEmpty() || !QZFile::IsExist(folder))
        return 0;
    // The first tile tells: the search ends there.
    const PltxUnicodeString tile = QZFile::FindFirstFileExtPath(folder, kTileFileExt, true);
    if (tile.IsEmpty())
        return 0;
    QZR::QZCacheFile file;
    const int result = file.Open(tile, key, QZR::QZCacheFile::kOpenReadWrite);
    file.Close();
    return result;
}

void VXSupportTools::DeleteCacheData(const PltxUnicodeString& folder)
{
    // Tile files are searched through every subfolder, so the folder must lie inside the cache.
    const std::optional<PltxUnicodeString> cacheRoot = BuildCachePath(PltxUnicodeString(), {});
    const PltxUnicodeString root =
        cacheRoot ? QZFile::GetAbsolutePath(*cacheRoot, u"./") : PltxUnicodeString();
    const PltxUnicodeString inside = QZFile::GetAbsolutePath(folder, u"./");
    if (folder.IsEmpty() || root.IsEmpty() || inside.GetLength() <= root.GetLength() ||
        inside.Left(root.GetLength()) != root)
    {
        QZ_LOG(400, PltxUnicodeString("refused to delete tiles outside the cache: ") + folder);
        return;
    }
    for (const PltxUnicodeString& ext : {kTileFileExt, kTileFileMoreExt})
    {
        PLTX::PltxList<PltxUnicodeString> files;
        QZFile::FindFileExtPaths(folder, ext, files, true);
        for (const PltxUnicodeString& file : files.List())
            QZFile::Delete(file);
    }
    for (const char16_t* texture : kTextureFolders)
    {
        const PltxUnicodeString textureFolder = folder + texture;
        if (!QZFile::IsExist(textureFolder))
            continue;
        DeleteIfThere(textureFolder + "./data" + kTileFileExt);
        DeleteIfThere(textureFolder + "./data" + kTileFileMoreExt);
    }
}

int64_t VXSupportTools::CompactCacheFile(const PltxUnicodeString& path,
                                         const PltxUnicodeString& key)
{
    QZR::QZCacheFile file;
    if (!QZFile::IsExist(path) ||
        file.Open(path, key, QZR::QZCacheFile::kOpenReadWrite) != QZR::QZCacheFile::kOpenOk)
        return 0;
    PLTX::PltxArray<PltxUnicodeString> names;
    file.ListFiles(names);
    for (const PltxUnicodeString& name : names)
        file.RemoveFile(name, 0, false);
    QZR::QZCacheFile::QZCacheFileStatus before;
    QZR::QZCacheFile::QZCacheFileStatus after;
    file.GetStatus(before);
    file.Reconstruction();
    file.GetStatus(after);
    file.Close();
    return before.m_nFileSize - after.m_nFileSize;
}

int64_t VXSupportTools::DeleteFileGetSize(const PltxUnicodeString& path)
{
    if (!QZFile::IsExist(path))
        return 0;
    QZFile::QZFileStatus status;
    QZFile::GetStatus(path, status);
    return QZFile::Delete(path) ? status.m_size : 0;
}

QZR::QZCameraState& VXSupportTools::CameraStateToRadians(QZR::QZCameraState& state, int sceneType)
{
    state.dTilt *= kDegreesToRadians;
    state.dHeading *= kDegreesToRadians;
    if (sceneType == 0)
    {
        state.dLongitude *= kDegreesToRadians;
        state.dLatitude *= kDegreesToRadians;
    }
    return state;
}

QZR::QZCameraState& VXSupportTools::CameraStateToDegrees(QZR::QZCameraState& state, int sceneType)
{
    state.dTilt *= kRadiansToDegrees;
    state.dHeading *= kRadiansToDegrees;
    if (sceneType == 0)
    {
        state.dLongitude *= kRadiansToDegrees;
        state.dLatitude *= kRadiansToDegrees;
    }
    return state;
}

bool VXSupportTools::ServerPluginVersion::IsAtLeast(int32_t minimumVersion) const
{
    return !(parts && IsVersionBelow(*parts, minimumVersion));
}

std::optional<VXSupportTools::ServerPluginVersion>
VXSupportTools::FetchServerPluginVersion(const PltxUnicodeString& url, const char* call)
{
    PltxUnicodeString host;
    unsigned short port = 0;
    uint32_t serviceType = 0;
    PltxUnicodeString server;
    PltxUnicodeString object;
    PltxUnicodeString query;
    unsigned short servicePort = 0;
    if (!QZHttpHelper::QZParseURL(url, host, port) ||
        !QZHttpHelper::QZParseURL2(url, serviceType, server, object, query, servicePort))
        return std::nullopt;
    const PltxUnicodeString base =
        PltxUnicodeString(serviceType == QZHttpHelper::kServiceHttps ? "https://" : "http://") +
        host + ":" + PltxUnicodeString::From(static_cast<long long>(port));
    if (!FileFetch::Answers(url, call))
        return std::nullopt;

    const PltxUnicodeString request = base + kVersionRequestPath;
    const auto contents = PluginVersionFile::Fetch(request);
    if (!contents)
        return std::nullopt;
    return ServerPluginVersion{ParseVersion(contents->version)};
}

bool VXSupportTools::CheckServerPluginVersion(const PltxUnicodeString& url, int32_t minimumVersion)
{
    const std::optional<ServerPluginVersion> version =
        FetchServerPluginVersion(url, "CheckServerPluginVersion");
    return version && version->IsAtLeast(minimumVersion);
}

bool VXSupportTools::LoginServer(const PltxUnicodeString& url)
{
    std::lock_guard<std::mutex> lock(LoginMutex());
    PltxUnicodeString session;
    if (QZGeoSpatialDownloadRequest::ms_strJsessionIDs.Lookup(url, session))
        return true;

    const PltxUnicodeString answerFile = QZHttpHelper::RequestFile(
        url + "/login.xml", PltxUnicodeString(), PltxUnicodeString(), QZHttpHelper::kMethodGet, 1);
    if (answerFile.IsEmpty())
        return false;
    QZMarkup markup;
    const bool loaded = markup.Load(answerFile);
    PltxUnicodeString challenge;
    if (loaded && markup.FindElem())
    {
        if (markup.FindChildElem(u"jsessionID"))
            session = markup.GetChildData();
        markup.ResetChildPos();
        if (markup.FindChildElem(u"random"))
            challenge = markup.GetChildData();
    }
    QZFile::Delete(answerFile);
    if (!loaded)
        return false;

    const PltxUnicodeString code(u"EJc001");
    QZR::QZBigInt challengeNumber;
    session.Trim();
    challenge.Trim();
    if (session.IsEmpty() || !ReadDecimalText(challenge, challengeNumber))
    {
        QZ_LOG(400,
               code,
               PltxUnicodeString("no session offered by ") + QZHttpHelper::LoggableAddress(url));
        return false;
    }
    const ServiceAccessSettings settings = ServiceAccessSettings::Load();
    const PltxUnicodeString answer =
        QZR::QZBigInt::ModExp(challengeNumber, settings.loginExponent, settings.loginModulus)
            .ToStrDec();
    const PltxUnicodeString body = PltxUnicodeString(u"{\"jsessionID\":\"") + JsonEscaped(session) +
                                   "\",\"random\":\"" + answer + "\"}";
    if (!QZHttpHelper::PostFields(url + "/login", body, PltxUnicodeString(), PltxUnicodeString()))
    {
        QZ_LOG(400, code, QZHttpHelper::LoggableAddress(url));
        return false;
    }
    QZGeoSpatialDownloadRequest::ms_strJsessionIDs.SetAt(url, session);
    return true;
}

namespace
{
/// What FetchCacheAccessKey does, except that a key equal (without regard to case) to `kept`,
/// when given, is not stored: the fetched file only goes.
PltxUnicodeString
FetchKey(const PltxUnicodeString& url, PltxUnicodeString& keyFile, const PltxUnicodeString* kept)
{
    keyFile.Empty();
    const PltxUnicodeString request = QZGeoSpatialDownloadRequest::UrlGetCacheAccessKey(
        url, PltxUnicodeString(), PltxUnicodeString(), 1.0);
    const PltxUnicodeString fetched = QZHttpHelper::RequestFile(
        request, PltxUnicodeString(), PltxUnicodeString(), QZHttpHelper::kMethodGet, 1);
    if (fetched.IsEmpty())
        return PltxUnicodeString();

    PltxUnicodeString key;
    QZMarkup markup;
    if (markup.Load(fetched) && markup.FindElem(u"string"))
    {
        key = markup.GetData();
        if (!key.IsEmpty() && !(kept && key.CompareNoCase(*kept) == 0))
            keyFile = StoreKeyFile(markup, key, fetched);
    }
    // The fetched file holds the key in the clear until it is stored encrypted.
    if (keyFile.IsEmpty())
        QZFile::Delete(fetched);
    return key;
}
} // namespace

PltxUnicodeString VXSupportTools::FetchCacheAccessKey(const PltxUnicodeString& url,
                                                      PltxUnicodeString& keyFile)
{
    return FetchKey(url, keyFile, nullptr);
}

PltxUnicodeString VXSupportTools::ReadStoredCacheAccessKey(const PltxUnicodeString& url)
{
    const PltxUnicodeString tempFile = g_strTempSettingsFile.Get();
    const PltxUnicodeString folder = GetAccessKeyFolder();
    const PltxUnicodeString name = KeyIndexName(url);
    PltxUnicodeString title;
    {
        std::lock_guard<std::mutex> lock(g_mutexTempSettingsFile);
        QZMarkup index;
        if (tempFile.IsEmpty() || !QZFile::IsExist(tempFile) || !index.Load(tempFile) ||
            !index.FindElem(kSettingsRoot) || !index.FindChildElem(name))
            return PltxUnicodeString();
        title = index.GetChildData();
    }
    if (folder.IsEmpty() || !IsSafeFileName(title))
        return PltxUnicodeString();
    const PltxUnicodeString keyFile = folder + title + g_strAccessKeyExt;
    QZMarkup markup;
    if (!QZFile::IsExist(keyFile) || !markup.Load(keyFile) || !markup.FindElem(u"string"))
        return PltxUnicodeString();

    PltxUnicodeString key = QZR::QZ3DesEncrypt::DecryptString(
        markup.GetData(), ServiceAccessSettings::Load().strKeyStoreKey);
    const int replacement = key.Find(u'\xFFFD');
    if (replacement > 0)
        key = key.Left(replacement);
    return key;
}

PltxUnicodeString VXSupportTools::GetCacheAccessKey(const PltxUnicodeString& url, bool mayFetch)
{
    PltxUnicodeString key = ReadStoredCacheAccessKey(url);
    if (!key.IsEmpty())
    {
        RememberKey(url, key);
        return key;
    }
    if (!mayFetch)
        return PltxUnicodeString();

    PltxUnicodeString keyFile;
    key = FetchCacheAccessKey(url, keyFile);
    if (key.IsEmpty())
    {
        QZ_LOG(400, PltxUnicodeString(u"EAb001"), QZHttpHelper::LoggableAddress(url));
        return PltxUnicodeString();
    }
    RememberKey(url, key);
    // A key file that "temp.xml" does not name would never be read again.
    if (!keyFile.IsEmpty() && !WriteKeyIndex(url, QZFile::GetTitle(keyFile), true))
        QZFile::Delete(keyFile);
    return key;
}

PltxUnicodeString VXSupportTools::RefreshCacheAccessKey(const PltxUnicodeString& url,
                                                        const PltxUnicodeString& currentKey)
{
    // The key the terrain or layer holds already is not stored again.
    PltxUnicodeString keyFile;
    const PltxUnicodeString key = FetchKey(url, keyFile, &currentKey);
    if (key.IsEmpty())
    {
        QZ_LOG(400, PltxUnicodeString(u"EAb001"), QZHttpHelper::LoggableAddress(url));
        return PltxUnicodeString();
    }
    if (key.CompareNoCase(currentKey) == 0)
        return PltxUnicodeString();
    RememberKey(url, key);
    if (!keyFile.IsEmpty() && !WriteKeyIndex(url, QZFile::GetTitle(keyFile), false))
        QZFile::Delete(keyFile);
    return key;
}

bool VXSupportTools::DownloadUpdateTileInfo(const PltxUnicodeString& url,
                                            const PltxUnicodeString& dataName,
                                            const PltxUnicodeString& configPath)
{
    QZMarkup markup;
    if (!QZFile::IsExist(configPath) || !markup.Load(configPath) ||
        !markup.FindElem(u"GavronaCache") || !markup.FindChildElem(u"ovl:RevisionNumber"))
        return false;
    PltxUnicodeString revisionText = markup.GetChildData();
    const int64_t revision = revisionText.Trim().ToLong();
    const PltxUnicodeString request =
        QZGeoSpatialDownloadRequest::UrlGetUpdateTileInfo(url, dataName, revision);
    return FileFetch::Fetch(request, QZFile::GetDir(configPath) + kUpdateTileInfoFile);
}

PltxUnicodeString VXSupportTools::GetAccessKeyFolder()
{
    const std::optional<PltxUnicodeString> folder = BuildCachePath(g_strTempFolder, {});
    return folder ? *folder : PltxUnicodeString();
}
