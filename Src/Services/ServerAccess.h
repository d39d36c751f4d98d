#pragma once

#include "Disk/FileFetch.h"

#include <KoBase/PltxUnicodeString.h>

/// The steps every download from a map server takes: checking that it answers, logging in and
/// fetching one file (FileFetch).
namespace ServerAccess
{
using FileFetch::CacheWrite;
using FileFetch::Fetch;
using FileFetch::FetchBytes;
using FileFetch::FetchDocument;
using FileFetch::FetchToCache;
using FileFetch::IsOnline;

/// True when the server answers, logging in first when it has no session yet; `online` tells
/// whether it answered. False only for a failed login.
bool Reach(const PLTX::PltxUnicodeString& server, bool& online);
} // namespace ServerAccess
