#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <cstdint>
#include <string>
#include <utility>

namespace QZR
{
/// One download of a map server's file into a local file, and the builders of the map server's
/// request addresses.
///
/// Request addresses. Every builder joins the server address (trailing "/" removed) and a path,
/// and always ends in a query, so callers may append "&name=value". Names are percent-encoded
/// as UTF-8 (everything but letters, digits and "-._~"; "/" too); the file path of
/// UrlGetDataByPath keeps its "/" separators ("\" counts as one). `<v>` is the version number
/// with at least one decimal ("1.0"). The user and password (or token) arguments never go into
/// an address, since addresses are logged and name cache files: give credentials to the request
/// (QZHttpHelper's user and password) instead.
///
/// | builder                | address                                                       |
/// |------------------------|---------------------------------------------------------------|
/// | `UrlGetSceneListInfo`  | <server>/scenes.xml?version=<v>                               |
/// | `UrlGetSceneInfo`      | <server>/scenes/<scene>.scenezip?version=<v>                  |
/// | `UrlGetLayerListInfo`  | <server>/scenes/<scene>/layers.xml?version=<v>                |
/// | `UrlGetLayerStyleInfo` | <server>/scenes/<scene>/layers/<layer>/style.xml?version=<v>  |
/// | `UrlGetDataConfig`     | <server>/datas/<data>/config?version=<v>                      |
/// | `UrlGetDataByPath`     | <server>/datas/<data>/data/path/<file>?version=<v>            |
/// |                        |   followed by "&compressType=zip" when `compress` is not 0    |
/// | `UrlGetUpdateTileInfo` | <server>/datas/<data>/tileupdates.xml?revision=<revision>     |
/// | `UrlGetCacheAccessKey` | <server>/cacheaccesskey.xml?version=<v>                       |
///
/// The server's answers: a scene list, a zipped scene document (the same path with ".xml" in
/// place of ".scenezip" gives the plain document of older servers), a layer list, a layer style,
/// a data configuration, a data file, an update list and an access-key document.
///
/// Session ids. `ms_strJsessionIDs` maps a server address, as text, to its session id. Every
/// request of this library whose address begins with a stored server address (followed by "/",
/// "?", "#" or nothing; the longest such address wins) carries the id as the cookie
/// "JSESSIONID", scoped to that host, so it never appears in an address or a log. An id with
/// blanks, controls, ";" or "," is not sent.
class QZGeoSpatialDownloadRequest
{
public:
    /// The process-wide session dictionary: server address to session id. Every member locks,
    /// so the browser's thread and download threads may use it at once.
    class SessionDict
    {
    public:
        /// Stores or replaces the session id of a server address.
        void SetAt(const PLTX::PltxUnicodeString& server, const PLTX::PltxUnicodeString& id);
        /// Copies the session id of exactly this server address into `id`; false when absent.
        bool Lookup(const PLTX::PltxUnicodeString& server, PLTX::PltxUnicodeString& id) const;
        /// Forgets one server's session; false when there was none.
        bool RemoveKey(const PLTX::PltxUnicodeString& server);
        /// Forgets every session.
        void RemoveAll();
        /// The number of servers with a session.
        int GetCount() const;
        /// The session id for a request to `url`: that of the longest stored server address that
        /// `url` begins with, followed by "/", "?", "#" or nothing; false when none.
        bool FindForUrl(const PLTX::PltxUnicodeString& url, PLTX::PltxUnicodeString& id) const;
    };

    /// Server address to session id, shared by the whole process.
    static SessionDict ms_strJsessionIDs;

    QZGeoSpatialDownloadRequest() = default;
    /// A request of `url` into `localFile`.
    QZGeoSpatialDownloadRequest(const PLTX::PltxUnicodeString& url,
                                const PLTX::PltxUnicodeString& localFile);

    /// The address requested.
    const PLTX::PltxUnicodeString& GetURL() const { return m_strURL; }
    void SetURL(const PLTX::PltxUnicodeString& url) { m_strURL = url; }
    /// The local file (UTF-8 path) the answer is written to.
    const PLTX::PltxUnicodeString& GetLocalFile() const { return m_strLocalFile; }
    void SetLocalFile(const PLTX::PltxUnicodeString& localFile) { m_strLocalFile = localFile; }
    /// True once the file has arrived whole; set by the download, false before.
    bool GetSuccess() const { return m_bSuccess; }
    void SetSuccess(bool success) { m_bSuccess = success; }
    /// HTTP status of the answer, 0 before the download or when none came.
    long GetStatusCode() const { return m_nStatusCode; }
    void SetStatusCode(long status) { m_nStatusCode = status; }
    /// Why the download failed ("HTTP status 404", the transfer error's text, a local file that
    /// cannot be written), for the caller to report: the downloader logs none of it. Empty
    /// before the download, after a success and for a download that was cancelled or never
    /// started.
    const PLTX::PltxUnicodeString& GetFailure() const { return m_strFailure; }
    void SetFailure(const PLTX::PltxUnicodeString& failure) { m_strFailure = failure; }
    /// A value of the caller's, carried unchanged.
    uint64_t GetUserData() const { return m_nUserData; }
    void SetUserData(uint64_t userData) { m_nUserData = userData; }
    /// The caller's kind of request, carried unchanged; 0 by default.
    int GetKind() const { return m_nKind; }
    void SetKind(int kind) { m_nKind = kind; }
    /// True when the answer is kept in memory (`GetBody`) instead of being written to the local
    /// file, which then only names the request for its caller; false by default.
    bool GetKeepBody() const { return m_bKeepBody; }
    void SetKeepBody(bool keep) { m_bKeepBody = keep; }
    /// The answer kept in memory once it has arrived whole; empty otherwise.
    const std::string& GetBody() const { return m_body; }
    void SetBody(std::string body) { m_body = std::move(body); }

    /// The list of scenes of a server.
    static PLTX::PltxUnicodeString UrlGetSceneListInfo(const PLTX::PltxUnicodeString& server,
                                                       const PLTX::PltxUnicodeString& user,
                                                       const PLTX::PltxUnicodeString& password,
                                                       double version);
    /// The zipped document of one scene.
    static PLTX::PltxUnicodeString UrlGetSceneInfo(const PLTX::PltxUnicodeString& server,
                                                   const PLTX::PltxUnicodeString& sceneName,
                                                   const PLTX::PltxUnicodeString& user,
                                                   const PLTX::PltxUnicodeString& password,
                                                   double version);
    /// The list of layers of one scene.
    static PLTX::PltxUnicodeString UrlGetLayerListInfo(const PLTX::PltxUnicodeString& server,
                                                       const PLTX::PltxUnicodeString& sceneName,
                                                       const PLTX::PltxUnicodeString& user,
                                                       const PLTX::PltxUnicodeString& password,
                                                       double version);
    /// The style of one layer of a scene.
    static PLTX::PltxUnicodeString UrlGetLayerStyleInfo(const PLTX::PltxUnicodeString& server,
                                                        const PLTX::PltxUnicodeString& sceneName,
                                                        const PLTX::PltxUnicodeString& layerName,
                                                        const PLTX::PltxUnicodeString& user,
                                                        const PLTX::PltxUnicodeString& password,
                                                        double version);
    /// The cache configuration of one data set.
    static PLTX::PltxUnicodeString UrlGetDataConfig(const PLTX::PltxUnicodeString& server,
                                                    const PLTX::PltxUnicodeString& dataName,
                                                    const PLTX::PltxUnicodeString& user,
                                                    const PLTX::PltxUnicodeString& password,
                                                    double version);
    /// One file of a data set by its path inside the data set; `compress` not 0 asks for it
    /// zipped.
    static PLTX::PltxUnicodeString UrlGetDataByPath(const PLTX::PltxUnicodeString& server,
                                                    const PLTX::PltxUnicodeString& dataName,
                                                    const PLTX::PltxUnicodeString& filePath,
                                                    int compress,
                                                    const PLTX::PltxUnicodeString& user,
                                                    const PLTX::PltxUnicodeString& password,
                                                    double version);
    /// The tiles of a data set changed since `revision`.
    static PLTX::PltxUnicodeString UrlGetUpdateTileInfo(const PLTX::PltxUnicodeString& server,
                                                        const PLTX::PltxUnicodeString& dataName,
                                                        int64_t revision);
    /// The cache access key of a server.
    static PLTX::PltxUnicodeString UrlGetCacheAccessKey(const PLTX::PltxUnicodeString& server,
                                                        const PLTX::PltxUnicodeString& user,
                                                        const PLTX::PltxUnicodeString& password,
                                                        double version);

private:
    PLTX::PltxUnicodeString m_strURL;
    PLTX::PltxUnicodeString m_strLocalFile;
    bool m_bSuccess = false;
    long m_nStatusCode = 0;
    PLTX::PltxUnicodeString m_strFailure;
    uint64_t m_nUserData = 0;
    int m_nKind = 0;
    bool m_bKeepBody = false;
    std::string m_body;
};

} // namespace QZR
