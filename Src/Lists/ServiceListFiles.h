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

/// Reads the list document of `url` into `markup`, keeping it as `localFile`. While the server
/// answers (after logging in to `server`), the document is downloaded, replaces `localFile`
/// (made in `folder`) once it has arrived whole and is read as it arrived; otherwise the plain
/// file an earlier visit kept is read, after one record naming the script call `call` and the
/// server that does not answer. `online` says whether the server answered. False when
/// the login fails, the download or keeping it fails (the kept copy stays; logged "EAg034" with
/// the address), no list file is kept, or the document does not read as XML (logged as `what`
/// followed by the path). The document is for reading: a downloaded one keeps no copy of the
/// text read beside it (as `QZMarkup::LoadBytesToRead` reads).
bool RefreshAndLoad(const PLTX::PltxUnicodeString& server,
                    const PLTX::PltxUnicodeString& url,
                    const PLTX::PltxUnicodeString& folder,
                    const PLTX::PltxUnicodeString& localFile,
                    QZR::QZMarkup& markup,
                    const PLTX::PltxUnicodeString& what,
                    const char* call,
                    bool& online);

/// The entry a page asks a list for by "get_Item": by name when `key` is a text (the first entry
/// `isNamed` accepts), else by position; null for a missing name, a position outside the list or
/// a key that is neither (logged).
template <class Info, class IsNamed>
boost::shared_ptr<Info> FindEntry(const PLTX::PltxArray<boost::shared_ptr<Info>>& entries,
                                  const FB::variant& key,
                                  IsNamed isNamed)
{
    const std::optional<CollectionKey> parsed = CollectionKey::Parse(key);
    if (parsed && parsed->IsName())
    {
        for (const boost::shared_ptr<Info>& entry : entries)
        {
            if (isNamed(*entry, *parsed->name))
                return entry;
        }
    }
    else if (parsed && parsed->index >= 0 &&
             static_cast<uint32_t>(parsed->index) < entries.GetSize())
        return entries[static_cast<uint32_t>(parsed->index)];
    LogNoEntry("get_Item", "the service list", key);
    return nullptr;
}
} // namespace ServiceListFiles
