#include "Requests/CacheConfigueFile.h"

#include "Disk/FileFetch.h"
#include "GlobalConstants.h"
#include "Services/LayerKinds.h"

#include <KoNetToolkit/QZHttpHelper.h>
#include <KoStream/QZFile.h>
#include <KoToolkit/QZMarkup.h>
#include <cmath>
#include <utility>

using PLTX::PltxUnicodeString;
using QZR::QZMarkup;

namespace CacheConfigueFile
{
namespace
{
/// A root a cache configuration may have, and whether it is one of the two global roots.
struct CacheRoot
{
    const char16_t* name;
    bool global;
};
const CacheRoot kCacheRoots[] = {
    {u"GavronaCache", false},
    {u"GavronaGlobalCache", true},
    {u"GavronaCache_Unicode", false},
    {u"GavronaGlobalCache_Unicode", true},
};

/// The cache root of the name; null for a name of no cache root.
const CacheRoot* CacheRootOf(const PltxUnicodeString& name)
{
    for (const CacheRoot& root : kCacheRoots)
    {
        if (name == PltxUnicodeString(root.name))
            return &root;
    }
    return nullptr;
}

/// The first version at which configurations describe their storage themselves.
constexpr double kStorageVersion = 5.0;
/// How close to 5 a version counts as 5.
constexpr double kVersionTolerance = 1e-6;

/// Readies a document just `loaded` for editing, keeping the encoding it was written in; false
/// when it did not load.
bool ForEdit(QZMarkup& markup, bool loaded)
{
    if (loaded)
        markup.SetEncoding(markup.GetEncoding());
    return loaded;
}

/// Loads `path` for editing, keeping the encoding it was written in.
bool LoadForEdit(QZMarkup& markup, const PltxUnicodeString& path)
{
    return ForEdit(markup, markup.Load(path));
}
/// Finds the root of a configuration, trying the four roots in order; false for none.
bool FindCacheRoot(QZMarkup& markup)
{
    for (const CacheRoot& root : kCacheRoots)
    {
        markup.ResetPos();
        if (markup.FindElem(root.name))
            return true;
    }
    return false;
}
} // namespace

bool IsCacheConfigueRoot(const PltxUnicodeString& root)
{
    return CacheRootOf(root) != nullptr;
}

float ReadConfigueVersion(QZMarkup& markup, float missing)
{
    markup.ResetChildPos();
    if (!markup.FindChildElem(u"ovl:Version"))
        return missing;
    return static_cast<float>(markup.GetChildData().ToDouble());
}

bool IsStorageVersion(double version)
{
    return version > kStorageVersion || std::fabs(version - kStorageVersion) <= kVersionTolerance;
}

void SetOrAddChild(QZMarkup& markup,
                   const char16_t* name,
                   const PltxUnicodeString& text,
                   const char16_t* after)
{
    if (markup.FindChildElem(name))
    {
        markup.SetChildData(text);
        return;
    }
    markup.FindChildElem(after);
    markup.AddChildElem(name, text);
}

namespace
{
/// Points a configuration that does not describe its storage at a server's single-file cache:
/// "ovl:NetCachePath" becomes the server (added after "ovl:Version") and "ovl:StoreType"
/// "SingleFile" (added after "ovl:CacheName"), each searched from the first child.
void PointAtServer(QZMarkup& markup, const PltxUnicodeString& server)
{
    markup.ResetChildPos();
    SetOrAddChild(markup, u"ovl:NetCachePath", server, u"ovl:Version");
    markup.ResetChildPos();
    SetOrAddChild(markup, u"ovl:StoreType", PltxUnicodeString(u"SingleFile"), u"ovl:CacheName");
}
} // namespace

bool RewriteOpenedConfigue(QZMarkup& markup, int layerType, const PltxUnicodeString& service)
{
    markup.ResetPos();
    if (!markup.FindElem() || !IsCacheConfigueRoot(markup.GetTagName()))
        return false;
    if (IsStorageVersion(ReadConfigueVersion(markup, 0.0f)))
    {
        markup.ResetChildPos();
        if (markup.FindChildElem(u"ovl:Provider"))
            markup.SetChildData(service);
        markup.ResetChildPos();
        if (layerType == LayerKinds::VXLayer3DVector)
        {
            SetOrAddChild(markup,
                          u"ovl:TileStorageType",
                          PltxUnicodeString(u"SingleFile"),
                          u"ovl:DatasetType");
        }
        else
        {
            SetOrAddChild(
                markup, u"ovl:StorageType", PltxUnicodeString(u"Single"), u"ovl:FillMargin");
            markup.ResetChildPos();
            if (markup.FindChildElem(u"ovl:MongoDSConnection"))
                markup.RemoveChildElem();
        }
        return true;
    }
    PointAtServer(markup, service);
    markup.ResetChildPos();
    if (markup.FindChildElem(u"ovl:LocalCachePath"))
        markup.SetChildData(PltxUnicodeString());
    return true;
}

namespace
{
/// `RewriteOpenedConfigue` on a loaded configuration, the layer type read from the extension of
/// `path`, saved at `path` as a download of `url` (empty when unknown).
enum class Rewrite
{
    Saved,
    /// No configuration: nothing to rewrite.
    NotConfigue,
    /// Not saved, with a log record (the cache refused it or the disk did not take it).
    NotSaved,
};
Rewrite RewriteOpenedAndSave(QZMarkup& markup,
                             const PltxUnicodeString& path,
                             const PltxUnicodeString& service,
                             const PltxUnicodeString& url)
{
    const int layerType = LayerKinds::ByConfigueExtension(QZR::QZFile::GetExt(path));
    if (!RewriteOpenedConfigue(markup, layerType, service))
        return Rewrite::NotConfigue;
    return FileFetch::SaveCacheDocument(markup, path, url) ? Rewrite::Saved : Rewrite::NotSaved;
}
} // namespace

bool RewriteOpenedConfigueFile(const PltxUnicodeString& path,
                               const PltxUnicodeString& service,
                               QZMarkup& markup,
                               const PltxUnicodeString& url)
{
    return LoadForEdit(markup, path) &&
           RewriteOpenedAndSave(markup, path, service, url) == Rewrite::Saved;
}

PendingConfigue::PendingConfigue(const std::string* bytes,
                                 PltxUnicodeString path,
                                 PltxUnicodeString url)
    : m_bytes(bytes), m_path(QZR::QZFile::GetActualPath(path)), m_url(std::move(url))
{
}

PendingConfigue::~PendingConfigue()
{
    Write();
}

QZMarkup* PendingConfigue::Parse()
{
    if (m_parsed || !m_bytes)
        return m_markup.get();
    m_parsed = true;
    auto markup = std::make_unique<QZMarkup>();
    // The parser's record names the address the bytes came from.
    if (!markup->LoadBytes(*m_bytes,
                           m_url.IsEmpty() ? m_path : QZR::QZHttpHelper::LoggableAddress(m_url)))
        return nullptr;
    markup->SetEncoding(markup->GetEncoding());
    m_markup = std::move(markup);
    return m_markup.get();
}

bool PendingConfigue::WriteRewritten(const PltxUnicodeString& service)
{
    QZMarkup* markup = m_bytes ? Parse() : nullptr;
    if (!markup)
        return false;
    // A document that is no configuration stays pending: it is written as it came.
    switch (RewriteOpenedAndSave(*markup, m_path, service, m_url))
    {
    case Rewrite::Saved:
        m_bytes = nullptr;
        return true;
    case Rewrite::NotSaved:
        m_bytes = nullptr;
        m_failed = true;
        return false;
    case Rewrite::NotConfigue:
        break;
    }
    return false;
}

bool PendingConfigue::Write()
{
    if (!m_bytes)
        return !m_failed;
    // Bytes that do not read are not kept: the cached configuration stays as it was.
    m_failed = !Parse() || !FileFetch::WriteCacheFile(m_path, *m_bytes, m_url);
    m_bytes = nullptr;
    return !m_failed;
}

bool RewriteAddedConfigue(const PltxUnicodeString& path, const PltxUnicodeString& server)
{
    QZMarkup markup;
    if (!LoadForEdit(markup, path) || !FindCacheRoot(markup))
        return false;
    PointAtServer(markup, server);
    // Searched on from the store type, as the engine's own rewrite does.
    if (markup.FindChildElem(u"ovl:LocalCachePath"))
        markup.SetChildData(PltxUnicodeString());
    return FileFetch::SaveCacheDocument(markup, path);
}

bool RewriteFetchedConfigue(const PltxUnicodeString& path,
                            const PltxUnicodeString& service,
                            QZMarkup& markup)
{
    if (!LoadForEdit(markup, path) || !FindCacheRoot(markup))
        return false;
    PointAtServer(markup, service);
    return FileFetch::SaveCacheDocument(markup, path);
}

void RewriteUpdatedConfigue(const PltxUnicodeString& path, const PltxUnicodeString& server)
{
    QZMarkup markup;
    if (!LoadForEdit(markup, path))
        return;
    if (!markup.FindElem(u"GavronaCache"))
    {
        markup.ResetPos();
        if (!markup.FindElem(u"GavronaCache_Unicode"))
            return;
    }
    const double version = ReadConfigueVersion(markup, 0.0f);
    markup.ResetChildPos();
    if (!IsStorageVersion(version))
        return;
    if (markup.FindChildElem(u"ovl:Provider"))
        markup.SetChildData(server);
    markup.ResetChildPos();
    SetOrAddChild(
        markup, u"ovl:TileStorageType", PltxUnicodeString(u"SingleFile"), u"ovl:DatasetType");
    markup.ResetChildPos();
    FileFetch::SaveCacheDocument(markup, path);
}
PltxUnicodeString SingleFileTerrainPath(const PltxUnicodeString& path)
{
    return QZR::QZFile::GetDir(path) + QZR::QZFile::GetTitle(path) + g_strImageCacheExt;
}

namespace
{
/// The rewrite of RewriteTerrainConfigue on the document already read for editing.
PltxUnicodeString RewriteReadTerrainConfigue(const PltxUnicodeString& path,
                                             const PltxUnicodeString& server,
                                             bool forSingleFile,
                                             QZMarkup& markup)
{
    if (!markup.FindElem())
        return PltxUnicodeString();
    const CacheRoot* root = CacheRootOf(markup.GetTagName());
    const bool tiled = root && !root->global;
    const bool global = root && root->global;
    PltxUnicodeString target = path;
    if (tiled)
    {
        markup.ResetChildPos();
        if (markup.FindChildElem(u"ovl:Provider"))
            markup.SetChildData(server);
        if (forSingleFile)
        {
            markup.ResetChildPos();
            SetOrAddChild(
                markup, u"ovl:StorageType", PltxUnicodeString(u"Single"), u"ovl:FillMargin");
            target = SingleFileTerrainPath(path);
        }
    }
    else if (global && forSingleFile)
    {
        markup.ResetChildPos();
        SetOrAddChild(markup, u"ovl:NetCachePath", server, u"ovl:NetCachePath");
        markup.ResetChildPos();
        SetOrAddChild(markup, u"ovl:StoreType", PltxUnicodeString(u"SingleFile"), u"ovl:CacheName");
        markup.ResetChildPos();
        if (markup.FindChildElem(u"ovl:LocalCachePath"))
            markup.SetChildData(PltxUnicodeString());
    }
    // Saved under the new name first, so a failed save leaves the fetched file in place.
    if (!FileFetch::SaveCacheDocument(markup, target))
        return PltxUnicodeString();
    if (target != path)
        QZR::QZFile::Delete(path);
    return target;
}
} // namespace

PltxUnicodeString RewriteTerrainConfigue(const PltxUnicodeString& path,
                                         const PltxUnicodeString& server,
                                         bool forSingleFile,
                                         QZMarkup& markup)
{
    return LoadForEdit(markup, path)
               ? RewriteReadTerrainConfigue(path, server, forSingleFile, markup)
               : PltxUnicodeString();
}

PltxUnicodeString RewriteFetchedTerrainConfigue(std::string&& bytes,
                                                const PltxUnicodeString& path,
                                                const PltxUnicodeString& server,
                                                bool forSingleFile,
                                                QZMarkup& markup)
{
    return ForEdit(markup, markup.LoadBytes(std::move(bytes), path))
               ? RewriteReadTerrainConfigue(path, server, forSingleFile, markup)
               : PltxUnicodeString();
}

} // namespace CacheConfigueFile
