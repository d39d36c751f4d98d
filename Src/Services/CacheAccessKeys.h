#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <map>

namespace QZR
{
class QZLayer3D;
class QZTerrainAccessor;
} // namespace QZR

/// The cache access keys the tiles of a server's data sets open with: looking a server's key
/// up, throwing away tiles stored under a key that no longer opens them, and giving layers and
/// terrains the key a server has moved on to. Keys are secrets: nothing here logs one.
namespace CacheAccessKeys
{
/// The key of a server: the one known to the process, else the stored one, else (with
/// `mayFetch`) one fetched from the server. "" when there is none.
PLTX::PltxUnicodeString KeyOf(const PLTX::PltxUnicodeString& server, bool mayFetch);

/// Deletes the tiles beside a configuration when they were stored under another key than
/// `key`; the configuration stays. True when it did.
bool DropStaleTiles(const PLTX::PltxUnicodeString& configPath, const PLTX::PltxUnicodeString& key);

/// The server's key fetched anew when it differs from `currentKey`, else "". Asks each server
/// at most once per object: a batch of loads shares one object, so a thousand layers of one
/// server make one request.
class Refresher
{
public:
    /// The server's newer key, or "" when it has none.
    PLTX::PltxUnicodeString Fresh(const PLTX::PltxUnicodeString& server,
                                  const PLTX::PltxUnicodeString& currentKey);

private:
    std::map<PLTX::PltxUnicodeString, PLTX::PltxUnicodeString> m_fresh;
};

/// Gives the layer the server's newer key when there is one; an engine that refuses it is
/// logged ("EAb001" with the layer's name).
void GiveFreshKey(QZR::QZLayer3D& layer, const PLTX::PltxUnicodeString& freshKey);
/// The same for a terrain.
void GiveFreshKey(QZR::QZTerrainAccessor& terrain, const PLTX::PltxUnicodeString& freshKey);
} // namespace CacheAccessKeys
