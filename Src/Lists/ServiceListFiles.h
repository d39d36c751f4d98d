#pragma once

#include "Base/CollectionKey.h"

#include <KoBase/PltxArray.h>
#include <KoBase/PltxUnicodeString.h>
#include <boost/shared_ptr.hpp>
#include <firebreath/variant.h>
#include <string>

namespace QZR
{
class QZMarkup;
}

/// The cached list documents of a map server (scene list, layer lists, layer styles): where they
/// are kept and how they are brought up to date.
namespace ServiceListFiles
{
/// The list folder of a server: cache root + "./config/" + server folder name + "/"; "" (logged)
/// for an address without a safe folder name or while the cache root is unsettled.
PLTX::PltxUnicodeString ListFolder(const PLTX::PltxUnicodeString& server);

/// Makes `folder` and downloads `url` over `localFile`, which is replaced only when the new
/// file has arrived whole, so a failure keeps the copy of an earlier visit. False for a
/// failure, logged "EAg034" with the address.
bool Download(const PLTX::PltxUnicodeString& url,
              const PLTX::PltxUnicodeString& folder,
              const PLTX::PltxUnicodeString& localFile);

/// Brings `localFile` up to date from `url` while the server answers (logging in to `server`
/// and making `folder` first) and checks that a plain file is kept there; `online` says whether the
/// server answered. False when the login or the download fails or no list file is kept.
bool Refresh(const PLTX::PltxUnicodeString& server,
             const PLTX::PltxUnicodeString& url,
             const PLTX::PltxUnicodeString& folder,
             const PLTX::PltxUnicodeString& localFile,
             bool& online);

/// Reads the list document at `path` into `markup`; false for no XML document, logged as `what`
/// followed by the path.
bool LoadDocument(QZR::QZMarkup& markup,
                  const PLTX::PltxUnicodeString& path,
                  const PLTX::PltxUnicodeString& what);

/// The entry a page asks a list for by "get_Item": by name when `key` is a text (the first entry
/// `isNamed` accepts), else by position; null for a missing name, a position outside the list or
/// a key that is neither.
template <class Info, class IsNamed>
boost::shared_ptr<Info> FindEntry(const PLTX::PltxArray<boost::shared_ptr<Info>>& entries,
                                  const FB::variant& key,
                                  IsNamed isNamed)
{
    const std::optional<CollectionKey> parsed = CollectionKey::Parse(key);
    if (!parsed)
        return nullptr;
    if (parsed->IsName())
    {
        for (const boost::shared_ptr<Info>& entry : entries)
        {
            if (isNamed(*entry, *parsed->name))
                return entry;
        }
        return nullptr;
    }
    const int index = parsed->index;
    if (index < 0 || static_cast<uint32_t>(index) >= entries.GetSize())
        return nullptr;
    return entries[static_cast<uint32_t>(index)];
}
} // namespace ServiceListFiles
