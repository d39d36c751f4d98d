/*
 * Answers questions about cache access keys by combining the process-wide key dictionary with
 * VXSupportTools, which reads stored keys, fetches fresh ones, and inspects and deletes cached
 * tiles. A Refresher memoizes the refresh result per server. The GiveFreshKey overloads hand its
 * answer to layers or terrains and log only the refusing object's name.
 */
#include "Services/CacheAccessKeys.h"

#include "Base/MessageLog.h"
#include "GlobalConstants.h"
#include "Services/VXSupportTools.h"

#include <KoRender/QZTerrainAccessor.h>
#include <KoScene/QZLayer3D.h>
#include <KoStream/QZFile.h>
#include <KoToolkit/QZLogFile.h>

using PLTX::PltxUnicodeString;

namespace CacheAccessKeys
{
namespace
{
/// The cache status of tiles made under another access key.
constexpr int kStaleKeyStatus = 3;

void LogRefused(const PltxUnicodeString& name)
{
    LOG_MESSAGE_CODE(400, u"EAb001", name);
}
} // namespace

PltxUnicodeString KeyOf(const PltxUnicodeString& server, bool mayFetch)
{
    PltxUnicodeString key;
    // A dictionary entry holding an empty key counts as absent, so the stored or fetched key is
    // tried next.
    if (g_dictCacheAccessKeys.With([&](auto& keys) { return keys.Lookup(server, key); }) &&
        !key.IsEmpty())
        return key;
    return VXSupportTools::GetCacheAccessKey(server, mayFetch);
}

bool DropStaleTiles(const PltxUnicodeString& configPath, const PltxUnicodeString& key)
{
    if (VXSupportTools::GetCacheFileStatus(configPath, key) != kStaleKeyStatus)
        return false;
    VXSupportTools::DeleteCacheData(QZR::QZFile::GetDir(configPath));
    return true;
}

PltxUnicodeString Refresher::Fresh(const PltxUnicodeString& server,
                                   const PltxUnicodeString& currentKey)
{
    const auto known = m_fresh.find(server);
    if (known != m_fresh.end())
        return known->second;
    // The answer is remembered even when it is empty, so this object does not ask a server with no
    // newer key again.
    const PltxUnicodeString fresh = VXSupportTools::RefreshCacheAccessKey(server, currentKey);
    m_fresh.emplace(server, fresh);
    return fresh;
}

void GiveFreshKey(QZR::QZLayer3D& layer, const PltxUnicodeString& freshKey)
{
    if (!freshKey.IsEmpty() && !layer.SetAccessKey(freshKey))
        LogRefused(layer.GetName());
}

void GiveFreshKey(QZR::QZTerrainAccessor& terrain, const PltxUnicodeString& freshKey)
{
    if (!freshKey.IsEmpty() && !terrain.SetAccessKey(freshKey))
        LogRefused(terrain.GetName());
}
} // namespace CacheAccessKeys
