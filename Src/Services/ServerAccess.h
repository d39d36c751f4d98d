#pragma once

#include <KoBase/PltxUnicodeString.h>

/// The steps every download from a map server takes: checking that it answers, logging in and
/// fetching one file.
namespace ServerAccess
{
/// True when the host of `url` answers at all.
bool IsOnline(const PLTX::PltxUnicodeString& url);

/// True when the server answers, logging in first when it has no session yet; `online` tells
/// whether it answered. False only for a failed login.
bool Reach(const PLTX::PltxUnicodeString& server, bool& online);

/// Downloads `url` over `path`, which is replaced only once the new file has arrived whole, so
/// a failure keeps the file that was there. False for a failure, logged "EAg034" with the
/// address.
bool Fetch(const PLTX::PltxUnicodeString& url, const PLTX::PltxUnicodeString& path);

/// Downloads `url` beside `document` and moves it over `document` only when `parses` accepts
/// the downloaded file; otherwise the cached document stays, with a log record. True when the
/// download succeeded, whatever it held; false for a failed download, logged as `Fetch` logs it.
bool FetchDocument(const PLTX::PltxUnicodeString& url,
                   const PLTX::PltxUnicodeString& document,
                   bool (*parses)(const PLTX::PltxUnicodeString& path));
} // namespace ServerAccess
