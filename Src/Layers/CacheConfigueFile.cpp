/*
 * Rewrites cache configuration markup so that a layer or terrain reads from a given server or
 * service. Each rewrite loads a file, or bytes held in memory, and keeps the encoding it read. It
 * then finds one of four root elements and sets or adds child elements chosen by the version.
 * Configurations at version 5 or later get their provider and storage type set; older ones get a
 * net cache path and a single-file store type, with the local cache path emptied. Child searches
 * run forward from the current position, so most steps reset that position first. PendingConfigue
 * holds fetched bytes and writes them unchanged when destroyed, unless a rewrite was saved first.
 */
#include "Layers/CacheConfigueFile.h"

#include "GlobalConstants.h"
#include "Layers/LayerKinds.h"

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
// The root element names accepted as a cache configuration. FindCacheRoot tries them in this
// order.
const char16_t* const kCacheRoots[] = {
    u"GavronaCache",
    u"GavronaGlobalCache",
    u"GavronaCache_Unicode",
    u"GavronaGlobalCache_Unicode",
};

/// The first version at which configurations describe their storage themselves.
constexpr double kStorageVersion = 5.0;
/// How close to 5 a version counts as 5.
constexpr double kVersionTolerance = 1e-6;

/// Loads `path` for editing, keeping the encoding it was written in.
bool LoadForEdit(QZMarkup& markup, const PltxUnicodeString& path)
{
    if (!markup.Load(path))
        return false;
    markup.SetEncoding(markup.GetEncoding());
    return true;
}
/// Finds the root of a configuration, trying the four roots in order; false for none.
bool FindCacheRoot(QZMarkup& markup)
{
    for (const char16_t* root : kCacheRoots)
    {
        // The position is reset before each name, so every root is looked for from the top of the
        // document.
        markup.ResetPos();
        if (markup.FindElem(root))
            return true;
    }
    return false;
}
} // namespace

bool IsCacheConfigueRoot(const PltxUnicodeString& root)
{
    for (const char16_t* name : kCacheRoots)
    {
        if (root == PltxUnicodeString(name))
            return true;
    }
    return false;
}

// Returns `missing` when there is no version child. The value read is narrowed to float, so
// callers compare it through IsStorageVersion's tolerance.
float ReadConfigueVersion(QZMarkup& markup, float missing)
{
    markup.ResetChildPos();
    if (!markup.FindChildElem(u"ovl:Version"))
        return missing;
    return static_cast<float>(markup.GetChildData().ToDouble());
}

bool IsStorageVersion(double version)
{
    // A version above 5, or within one millionth of it, counts. For example, 6.2 and 5.0 pass and
    // 4.9 fails.
    return version > kStorageVersion || std::fabs(version - kStorageVersion) <= kVersionTolerance;
}

void SetOrAddChild(QZMarkup& markup,
                   const char16_t* name,
                   const PltxUnicodeString& text,
                   const char16_t* after)
{
    // The search runs forward from the current child position, so callers reset that position when
    // the element may come earlier.
    if (markup.FindChildElem(name))
    {
        markup.SetChildData(text);
        return;
    }
    // The result of this search is not checked: the new element is added at whatever child
    // position the search leaves.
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
    // Only the first top-level element is checked, and it must be one of the four cache roots.
    if (!markup.FindElem() || !IsCacheConfigueRoot(markup.GetTagName()))
        return false;
    // A missing version reads 0, so such a configuration takes the older path below.
    if (IsStorageVersion(ReadConfigueVersion(markup, 0.0f)))
    {
        markup.ResetChildPos();
        if (markup.FindChildElem(u"ovl:Provider"))
            markup.SetChildData(service);
        markup.ResetChildPos();
        // 3D vector layers mark their tiles as single-file through ovl:TileStorageType. Every
        // other layer type sets ovl:StorageType to Single and drops any ovl:MongoDSConnection
        // child.
        if (layerType == VXSupportTools::VXLayer3DVector)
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
    // Older configurations are pointed at the service as a single-file net cache. The position is
    // then reset so the local cache path is searched for from the first child.
    PointAtServer(markup, service);
    markup.ResetChildPos();
    if (markup.FindChildElem(u"ovl:LocalCachePath"))
        markup.SetChildData(PltxUnicodeString());
    return true;
}

bool RewriteOpenedConfigueFile(const PltxUnicodeString& path, const PltxUnicodeString& service)
{
    QZMarkup markup;
    if (!LoadForEdit(markup, path))
        return false;
    // The layer type comes from the file's extension and decides which storage element
    // RewriteOpenedConfigue writes.
    const int layerType = LayerKinds::ByConfigueExtension(QZR::QZFile::GetExt(path));
    if (!RewriteOpenedConfigue(markup, layerType, service))
        return false;
    // The rewrite is saved over the same path. The result is false when the load, the root check
    // or the save fails.
    return markup.SaveCache(path);
}

// The bytes are not copied, so the caller must keep the string alive until Write has run or this
// object is destroyed.
PendingConfigue::PendingConfigue(const std::string* bytes, PltxUnicodeString path)
    : m_bytes(bytes), m_path(std::move(path))
{
}

PendingConfigue::~PendingConfigue()
{
    // Writes the bytes as they came, unless a successful WriteRewritten has already cleared them.
    Write();
}

bool PendingConfigue::Parse(QZMarkup& markup) const
{
    if (!m_bytes || !markup.LoadBytes(*m_bytes, m_path))
        return false;
    markup.SetEncoding(markup.GetEncoding());
    return true;
}

bool PendingConfigue::WriteRewritten(const PltxUnicodeString& service)
{
    QZMarkup markup;
    if (!Parse(markup))
        return false;
    const int layerType = LayerKinds::ByConfigueExtension(QZR::QZFile::GetExt(m_path));
    if (!RewriteOpenedConfigue(markup, layerType, service))
        return false;
    // A rewrite that cannot be saved leaves the bytes pending: they are written as they came.
    if (!markup.SaveCache(m_path))
        return false;
    // Clearing the pointer stops the destructor from overwriting the saved rewrite with the
    // original bytes.
    m_bytes = nullptr;
    return true;
}

void PendingConfigue::Write()
{
    // Writes at most once: after a write or a saved rewrite, the pointer is null.
    if (!m_bytes)
        return;
    QZR::QZFile::WriteCacheFile(m_path, *m_bytes);
    m_bytes = nullptr;
}

// Unlike RewriteOpenedConfigue, this ignores the version and always applies the older, net-cache
// form.
bool RewriteAddedConfigue(const PltxUnicodeString& path, const PltxUnicodeString& server)
{
    QZMarkup markup;
    if (!LoadForEdit(markup, path) || !FindCacheRoot(markup))
        return false;
    PointAtServer(markup, server);
    // Searched on from the store type, as the engine's own rewrite does.
    if (markup.FindChildElem(u"ovl:LocalCachePath"))
        markup.SetChildData(PltxUnicodeString());
    return markup.SaveCache(path);
}

// Works as RewriteAddedConfigue does, but leaves the local cache path as it is.
bool RewriteFetchedConfigue(const PltxUnicodeString& path, const PltxUnicodeString& service)
{
    QZMarkup markup;
    if (!LoadForEdit(markup, path) || !FindCacheRoot(markup))
        return false;
    PointAtServer(markup, service);
    return markup.SaveCache(path);
}

// Only the two tiled roots count here, and only configurations at version 5 or later are changed.
// Every failure returns silently, and the result of the save is ignored.
void RewriteUpdatedConfigue(const PltxUnicodeString& path, const PltxUnicodeString& server)
{
    QZMarkup markup;
    if (!LoadForEdit(markup, path))
        return;
    if (!markup.FindElem(u"GavronaCache"))
    {
        // The first root is searched for from where loading left the position. If it is not found,
        // the position is reset before the Unicode root is tried.
        markup.ResetPos();
        if (!markup.FindElem(u"GavronaCache_Unicode"))
            return;
    }
    double version = 0;
    if (markup.FindChildElem(u"ovl:Version"))
        version = static_cast<float>(markup.GetChildData().ToDouble());
    markup.ResetChildPos();
    if (!IsStorageVersion(version))
        return;
    if (markup.FindChildElem(u"ovl:Provider"))
        markup.SetChildData(server);
    markup.ResetChildPos();
    SetOrAddChild(
        markup, u"ovl:TileStorageType", PltxUnicodeString(u"SingleFile"), u"ovl:DatasetType");
    markup.ResetChildPos();
    markup.SaveCache(path);
}
PltxUnicodeString SingleFileTerrainPath(const PltxUnicodeString& path)
{
    // Built from the path's directory and title, followed by g_strImageCacheExt.
    return QZR::QZFile::GetDir(path) + QZR::QZFile::GetTitle(path) + g_strImageCacheExt;
}

// Returns the path the rewritten configuration was saved at, or an empty string on failure. Tiled
// roots get the server as provider; for a single file they also get storage type Single and are
// saved at SingleFileTerrainPath. Global roots change only for a single file. Any other root is
// saved unchanged.
PltxUnicodeString RewriteTerrainConfigue(const PltxUnicodeString& path,
                                         const PltxUnicodeString& server,
                                         bool forSingleFile)
{
    QZMarkup markup;
    if (!LoadForEdit(markup, path) || !markup.FindElem())
        return PltxUnicodeString();
    const PltxUnicodeString root = markup.GetTagName();
    const bool tiled = root == PltxUnicodeString(u"GavronaCache") ||
                       root == PltxUnicodeString(u"GavronaCache_Unicode");
    const bool global = root == PltxUnicodeString(u"GavronaGlobalCache") ||
                        root == PltxUnicodeString(u"GavronaGlobalCache_Unicode");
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
    if (!markup.SaveCache(target))
        return PltxUnicodeString();
    // The path differs only for a tiled root rewritten for a single file.
    if (target != path)
        QZR::QZFile::Delete(path);
    return target;
}

} // namespace CacheConfigueFile
