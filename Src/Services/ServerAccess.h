#pragma once

#include "Disk/FileFetch.h"

#include <KoBase/PltxUnicodeString.h>

/// The steps every download from a map server takes: checking that it answers, logging in and
/// fetching one file (FileFetch).
namespace ServerAccess
{
using FileFetch::Answers;
using FileFetch::CacheWrite;
using FileFetch::Fetch;
using FileFetch::FetchBytes;
using FileFetch::FetchDocument;
using FileFetch::FetchReadableToCache;
using FileFetch::FetchToCache;
using FileFetch::IsOnline;

/// True when the server answers, logging in first when it has no session yet; `online` tells
/// whether it answered. A server that does not answer is named with the script call `call` as
/// `Answers` names it; the call goes on with what the cache holds. False only for a failed login.
bool Reach(const PLTX::PltxUnicodeString& server, bool& online, const char* call);
} // namespace ServerAccess
