#pragma once

#include <KoBase/PltxUnicodeString.h>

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

/// True when the host of `url` answers at all; while it does not, the cached lists are read.
bool IsOnline(const PLTX::PltxUnicodeString& url);

/// Makes `folder` and downloads `url` over `localFile`, which is replaced only when the new
/// file has arrived whole, so a failure keeps the copy of an earlier visit. False for a
/// failure, logged "EAg034" with the address.
bool Download(const PLTX::PltxUnicodeString& url,
              const PLTX::PltxUnicodeString& folder,
              const PLTX::PltxUnicodeString& localFile);

/// True when a plain file (no folder, no link) is at the path.
bool IsPlainFile(const PLTX::PltxUnicodeString& path);

/// Brings `localFile` up to date from `url` while the server answers (logging in to `server`
/// first) and checks that a plain file is kept there; `online` says whether the server answered.
/// False when the login or the download fails or no list file is kept.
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
} // namespace ServiceListFiles
