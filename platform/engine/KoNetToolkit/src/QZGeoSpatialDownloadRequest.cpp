/*
 * Builds the server addresses for scene lists, scenes, layers, data sets, tile updates and cache
 * keys, and keeps the per-server session identifiers behind ms_strJsessionIDs. Each address starts
 * from the server with its trailing slashes removed and adds a fixed path. Names in that path are
 * percent-encoded as UTF-8 only when they hold a character outside the unreserved set. Most
 * addresses end with a version query. Every SessionDict method locks one function-local store, so
 * all threads see the same map, and FindForUrl picks the longest server that prefixes an address
 * at a boundary.
 */
#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

using PLTX::PltxUnicodeString;

namespace QZR
{
namespace
{
/// The storage behind ms_strJsessionIDs, made on first use so that no static initialiser of
/// another library can reach it before it exists.
struct SessionStore
{
    std::mutex mutex;
    std::map<PltxUnicodeString, PltxUnicodeString> ids;
};

SessionStore& sessionStore()
{
    // A function-local static is made on its first call, and C++11 makes that thread-safe, so a
    // SessionDict used during another library's static initialisation still finds its storage.
    static SessionStore store;
    return store;
}

bool isUnreserved(unsigned char c)
{
    // This is the unreserved set of RFC 3986: ASCII letters, digits and "-._~". Every other byte
    // of a segment is escaped.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

/// True when the segment needs no escape: every character is unreserved, or "/" with
/// `keepSlash`.
bool isPlainSegment(const PltxUnicodeString& text, bool keepSlash)
{
    for (char16_t c : text.str())
    {
        // A UTF-16 unit of 0x80 or more is never plain, because its UTF-8 form is several bytes
        // that all need escaping. The short-circuit means the narrowing cast is reached only for
        // ASCII units.
        if (c >= 0x80 || !(isUnreserved(static_cast<unsigned char>(c)) || (keepSlash && c == u'/')))
            return false;
    }
    return true;
}

/// Percent-encodes one path segment as UTF-8; `keepSlash` keeps "/" (and turns "\" into it).
PltxUnicodeString encodeSegment(const PltxUnicodeString& text, bool keepSlash)
{
    static const char* digits = "0123456789ABCDEF";
    // Most names need no escape: they are answered as they are.
    if (isPlainSegment(text, keepSlash))
        return text;
    std::string result;
    // Escaping works on the UTF-8 bytes, so "é" (U+00E9) becomes %C3%A9: the byte 0xC3 gives
    // digits[0xC] = 'C' and digits[3] = '3'.
    for (unsigned char c : text.ToStd(PLTX::PLTXCharset::UTF8))
    {
        // With keepSlash a backslash also becomes "/", so "a\b c" gives "a/b%20c". Without
        // keepSlash, both characters are escaped.
        if (keepSlash && (c == '/' || c == '\\'))
            result += '/';
        else if (isUnreserved(c))
            result += static_cast<char>(c);
        else
        {
            result += '%';
            result += digits[c >> 4];
            result += digits[c & 0x0f];
        }
    }
    return PltxUnicodeString(result.c_str());
}

/// The server address without trailing "/", viewed in place.
std::u16string_view serverBaseView(const PltxUnicodeString& server)
{
    std::u16string_view base(server.str());
    while (!base.empty() && base.back() == u'/')
        base.remove_suffix(1);
    return base;
}

/// The server address without trailing "/".
PltxUnicodeString serverBase(const PltxUnicodeString& server)
{
    return PltxUnicodeString(std::u16string(serverBaseView(server)));
}

/// The version as text with at least one decimal; 1.0 for a value that is not a finite number.
PltxUnicodeString versionText(double version)
{
    // NaN and the infinities fall back to 1.0, so no non-finite value is ever formatted into an
    // address.
    if (!std::isfinite(version))
        version = 1.0;
    // The version nearly every address carries, formatted once.
    static const PltxUnicodeString kFirstVersion(u"1.0");
    // For 1.0 the shared text is returned and no formatting is done.
    if (version == 1.0)
        return kFirstVersion;
    PltxUnicodeString text = PltxUnicodeString::From(version);
    // When the formatted text holds neither a point nor an exponent, ".0" is appended, so a text
    // "2" becomes "2.0". A text with an exponent is left as it is.
    if (text.FindOneOf(PltxUnicodeString(".eE")) < 0)
        text += ".0";
    return text;
}

PltxUnicodeString withVersion(const PltxUnicodeString& address, double version)
{
    // The version is always the first query parameter, and UrlGetDataByPath adds further ones with
    // "&".
    return address + "?version=" + versionText(version);
}

/// The address of one scene of a server, without trailing "/".
PltxUnicodeString sceneAddress(const PltxUnicodeString& server, const PltxUnicodeString& sceneName)
{
    // Because keepSlash is false, a "/" inside the scene name becomes %2F, so one name never
    // spreads over several path segments.
    return serverBase(server) + "/scenes/" + encodeSegment(sceneName, false);
}

/// The address of one data set of a server, without trailing "/".
PltxUnicodeString dataAddress(const PltxUnicodeString& server, const PltxUnicodeString& dataName)
{
    return serverBase(server) + "/datas/" + encodeSegment(dataName, false);
}

/// Whether `url` begins with the server address `server` at a boundary of the address.
bool isUnderServer(const PltxUnicodeString& url, const PltxUnicodeString& server)
{
    const int length = server.GetLength();
    // An empty server never matches, and neither does a URL shorter than the server.
    if (length == 0 || url.GetLength() < length || url.Left(length) != server)
        return false;
    if (url.GetLength() == length || server.GetAt(length - 1) == u'/')
        return true;
    const char16_t next = url.GetAt(length);
    return next == u'/' || next == u'?' || next == u'#';
}

} // namespace

// Every SessionDict method below works on the store returned by sessionStore(), not on this
// object.
QZGeoSpatialDownloadRequest::SessionDict QZGeoSpatialDownloadRequest::ms_strJsessionIDs;

void QZGeoSpatialDownloadRequest::SessionDict::SetAt(const PltxUnicodeString& server,
                                                     const PltxUnicodeString& id)
{
    SessionStore& store = sessionStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    // Setting a server that is already present replaces its identifier.
    store.ids[server] = id;
}

bool QZGeoSpatialDownloadRequest::SessionDict::Lookup(const PltxUnicodeString& server,
                                                      PltxUnicodeString& id) const
{
    SessionStore& store = sessionStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    const auto it = store.ids.find(server);
    if (it == store.ids.end())
        return false;
    // `id` is written only on a hit; a miss leaves it as it was.
    id = it->second;
    return true;
}

bool QZGeoSpatialDownloadRequest::SessionDict::RemoveKey(const PltxUnicodeString& server)
{
    SessionStore& store = sessionStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    // True only when the server was present and has been removed.
    return store.ids.erase(server) > 0;
}

void QZGeoSpatialDownloadRequest::SessionDict::RemoveAll()
{
    SessionStore& store = sessionStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    store.ids.clear();
}

int QZGeoSpatialDownloadRequest::SessionDict::GetCount() const
{
    SessionStore& store = sessionStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    return static_cast<int>(store.ids.size());
}

bool QZGeoSpatialDownloadRequest::SessionDict::FindForUrl(const PltxUnicodeString& url,
                                                          PltxUnicodeString& id) const
{
    SessionStore& store = sessionStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    int bestLength = 0;
    for (const auto& [server, session] : store.ids)
    {
        if (server.GetLength() > bestLength && isUnderServer(url, server))
        {
            bestLength = server.GetLength();
            id = session;
        }
    }
    // Empty servers never match and bestLength starts at 0, so true always means `id` was written;
    // false leaves `id` untouched.
    return bestLength > 0;
}

QZGeoSpatialDownloadRequest::QZGeoSpatialDownloadRequest(const PltxUnicodeString& url,
                                                         const PltxUnicodeString& localFile)
    : m_strURL(url), m_strLocalFile(localFile)
{
}

PltxUnicodeString QZGeoSpatialDownloadRequest::UrlGetSceneListInfo(const PltxUnicodeString& server,
                                                                   const PltxUnicodeString&,
                                                                   const PltxUnicodeString&,
                                                                   double version)
{
    return withVersion(serverBase(server) + "/scenes.xml", version);
}

PltxUnicodeString QZGeoSpatialDownloadRequest::UrlGetSceneInfo(const PltxUnicodeString& server,
                                                               const PltxUnicodeString& sceneName,
                                                               const PltxUnicodeString&,
                                                               const PltxUnicodeString&,
                                                               double version)
{
    // ".scenezip" follows the escaped scene name, so scene "a b" gives
    // "<server>/scenes/a%20b.scenezip?version=1.0".
    return withVersion(sceneAddress(server, sceneName) + ".scenezip", version);
}

PltxUnicodeString
QZGeoSpatialDownloadRequest::UrlGetLayerListInfo(const PltxUnicodeString& server,
                                                 const PltxUnicodeString& sceneName,
                                                 const PltxUnicodeString&,
                                                 const PltxUnicodeString&,
                                                 double version)
{
    return withVersion(sceneAddress(server, sceneName) + "/layers.xml", version);
}

PltxUnicodeString
QZGeoSpatialDownloadRequest::UrlGetLayerStyleInfo(const PltxUnicodeString& server,
                                                  const PltxUnicodeString& sceneName,
                                                  const PltxUnicodeString& layerName,
                                                  const PltxUnicodeString&,
                                                  const PltxUnicodeString&,
                                                  double version)
{
    // The layer name is escaped as a segment of its own, "/" included, between "layers/" and
    // "/style.xml".
    return withVersion(sceneAddress(server, sceneName) + "/layers/" +
                           encodeSegment(layerName, false) + "/style.xml",
                       version);
}

PltxUnicodeString QZGeoSpatialDownloadRequest::UrlGetDataConfig(const PltxUnicodeString& server,
                                                                const PltxUnicodeString& dataName,
                                                                const PltxUnicodeString&,
                                                                const PltxUnicodeString&,
                                                                double version)
{
    // A scene asks for one address per layer: the address is written once into room reserved
    // for it, from the server without its trailing "/" and the data name, escaped when it must.
    const std::u16string_view base = serverBaseView(server);
    // `encoded` owns escaped text only when escaping is needed. `escaped` then views it, and
    // otherwise views dataName itself, so both must outlive the appends below.
    PltxUnicodeString encoded;
    std::u16string_view escaped(dataName.str());
    if (!isPlainSegment(dataName, false))
    {
        encoded = encodeSegment(dataName, false);
        escaped = encoded.str();
    }
    // The version text is kept in a named value because its storage is read twice: once for the
    // size and once for the append.
    const PltxUnicodeString versionPart = versionText(version);
    constexpr std::u16string_view datas(u"/datas/");
    constexpr std::u16string_view config(u"/config?version=");
    std::u16string address;
    address.reserve(base.size() + datas.size() + escaped.size() + config.size() +
                    versionPart.str().size());
    address.append(base).append(datas).append(escaped).append(config).append(versionPart.str());
    return PltxUnicodeString(std::move(address));
}

PltxUnicodeString QZGeoSpatialDownloadRequest::UrlGetDataByPath(const PltxUnicodeString& server,
                                                                const PltxUnicodeString& dataName,
                                                                const PltxUnicodeString& filePath,
                                                                int compress,
                                                                const PltxUnicodeString&,
                                                                const PltxUnicodeString&,
                                                                double version)
{
    // The file path keeps "/" and turns backslashes into it, so "\tiles\0 1.bin" gives
    // "/tiles/0%201.bin". Leading slashes are then trimmed so the path does not double the slash
    // after "data/path/".
    PltxUnicodeString path = encodeSegment(filePath, true);
    path.TrimLeft(u'/');
    PltxUnicodeString url =
        withVersion(dataAddress(server, dataName) + "/data/path/" + path, version);
    // Any nonzero compress adds compressType after the version, joined with "&".
    if (compress != 0)
        url += "&compressType=zip";
    return url;
}

PltxUnicodeString QZGeoSpatialDownloadRequest::UrlGetUpdateTileInfo(
    const PltxUnicodeString& server, const PltxUnicodeString& dataName, int64_t revision)
{
    // Here the revision is the only query parameter, and no version is added.
    return dataAddress(server, dataName) +
           "/tileupdates.xml?revision=" + PltxUnicodeString::From(static_cast<long long>(revision));
}

PltxUnicodeString QZGeoSpatialDownloadRequest::UrlGetCacheAccessKey(const PltxUnicodeString& server,
                                                                    const PltxUnicodeString&,
                                                                    const PltxUnicodeString&,
                                                                    double version)
{
    // This address is built like the scene-list address, at the root of the server, with the
    // unnamed parameters ignored.
    return withVersion(serverBase(server) + "/cacheaccesskey.xml", version);
}

} // namespace QZR
