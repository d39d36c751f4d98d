// Fetching small files into a full cache. The product's one download of a whole file
// (FileFetch::Fetch) brings 200 new files of 1,000 bytes each from the loopback map server, one
// after another, into the download folder of a cache whose downloads fill its bound of 1 MiB:
// every download is recorded, and once in a while one passes the bound and removes the least
// recently used down to nine tenths of it.
//
// The reference is the same 200 fetches into an empty cache whose bound is never reached: the same
// transfers, files and records of each download, minus the removal. The two take turns at going
// first within each iteration. Before each, untimed, the empty cache is emptied and the full
// cache's record is moved two minutes back, as if its downloads had been used that long ago, so
// that the removal may take them. Ends with "figure full_cache_fetch_ratio VALUE": the median of
// the full cache's runs over the median of the empty cache's.
#include "BenchFigures.h"
#include "CacheRecordSql.h"
#include "GlobalConstants.h"
#include "ScopedMapServer.h"
#include "SystemSupport.h"

#include <Disk/CacheBudget.h>
#include <Disk/CacheRecord.h>
#include <Disk/FileFetch.h>
#include <KoBase/PltxUnicodeString.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using gavrona::bench::InTurn;
using gavrona::bench::printFigure;
using gavrona::bench::Samples;
using gavrona::bench::secondsSince;
using gavrona::testsupport::AgeCacheRecord;
using gavrona::testsupport::RunOnCacheRecord;
using PLTX::PltxUnicodeString;

constexpr int kFetches = 200;
constexpr int kIterations = 15;
constexpr uint64_t kFullBound = 1024 * 1024;
constexpr uint64_t kEmptyBound = 1024ull * 1024 * 1024;
constexpr size_t kFileBytes = 1000;

/// One cache root with its bound, made the product's for a run.
struct Cache
{
    fs::path root;
    uint64_t bound;

    fs::path folder() const { return root / "resource" / "downloads"; }
    fs::path record() const { return root / "Temp" / CacheRecord::kFileName; }

    /// Makes it the product's cache, its record opened; false when it cannot be read.
    bool use() const
    {
        g_strCachePath.Set(PltxUnicodeString((root.string() + "/").c_str()));
        CacheBudget::Configure(bound, PltxUnicodeString());
        return CacheBudget::GetTally().has_value();
    }

    /// Fetches the addresses into its download folder, each under a name of its own; the number
    /// that failed.
    int fetch(const std::vector<std::string>& urls, int run) const
    {
        int failed = 0;
        for (size_t i = 0; i < urls.size(); ++i)
        {
            const fs::path file =
                folder() / ("r" + std::to_string(run) + "-" + std::to_string(i) + ".bin");
            if (!FileFetch::Fetch(PltxUnicodeString(urls[i].c_str()),
                                  PltxUnicodeString(file.string().c_str())))
                ++failed;
        }
        return failed;
    }
};

/// Publishes the run's new files on the server; their addresses.
std::vector<std::string> publish(const gavrona::testsupport::ScopedMapServer& server, int run)
{
    std::vector<std::string> urls;
    const std::string bytes(kFileBytes, 'g');
    for (int i = 0; i < kFetches; ++i)
    {
        const std::string path = "cache/r" + std::to_string(run) + "/f" + std::to_string(i);
        if (!server.writeFile(path, bytes))
            return {};
        urls.push_back(server.url("/" + path));
    }
    return urls;
}
} // namespace

int main()
{
    const fs::path top = gavrona::testsupport::makeTempFolder("gavrona-bench");
    if (top.empty())
        return 1;
    ::setenv("GAVRONA_LOG_FILE", (top / "gavrona.log").c_str(), 1);
    const Cache full{top / "full", kFullBound};
    const Cache empty{top / "empty", kEmptyBound};
    bool complete = false;
    {
        gavrona::testsupport::ScopedMapServer server;
        int failed = 0;
        for (const Cache* cache : {&full, &empty})
            fs::create_directories(cache->folder());
        // Filled first: more than its bound, so that it starts full.
        std::vector<std::string> urls = publish(server, 0);
        if (server.started() && !urls.empty() && full.use())
        {
            failed += full.fetch(urls, 0);
            AgeCacheRecord(full.record());
            failed += full.fetch(publish(server, 1), 1);
        }
        const std::optional<uint64_t> filled = full.use() ? CacheBudget::GetTally() : std::nullopt;
        int round = 0;
        for (int run = 2; failed == 0 && filled && run < kIterations + 2; ++run)
        {
            urls = publish(server, run);
            if (urls.empty())
                break;
            const auto timed = [&](const Cache& cache, const char* name)
            {
                if (&cache == &empty)
                {
                    std::error_code error;
                    fs::remove_all(cache.folder(), error);
                    fs::create_directories(cache.folder(), error);
                    RunOnCacheRecord(cache.record(), "DELETE FROM downloads");
                }
                else
                {
                    AgeCacheRecord(cache.record());
                }
                if (!cache.use())
                {
                    ++failed;
                    return;
                }
                const auto start = std::chrono::steady_clock::now();
                failed += cache.fetch(urls, run);
                Samples::instance().add(name, secondsSince(start));
            };
            InTurn(
                round, [&] { timed(empty, "EmptyCache"); }, [&] { timed(full, "FullCache"); });
        }
        const uint64_t after = full.use() ? CacheBudget::GetTally().value_or(0) : 0;
        const Samples& samples = Samples::instance();
        if (failed == 0 && filled && after > 0)
        {
            std::printf("%d fetches into an empty cache: %.1f ms, into a full one: %.1f ms "
                        "(its downloads %llu bytes before, %llu after, bound %llu)\n",
                        kFetches,
                        samples.seconds("EmptyCache").value_or(0) * 1000.0,
                        samples.seconds("FullCache").value_or(0) * 1000.0,
                        static_cast<unsigned long long>(*filled),
                        static_cast<unsigned long long>(after),
                        static_cast<unsigned long long>(kFullBound));
            complete = after <= kFullBound && printFigure("full_cache_fetch_ratio",
                                                          samples.ratio("FullCache", "EmptyCache"));
        }
        else
        {
            std::fprintf(stderr, "%d fetches failed\n", failed);
        }
    }
    std::error_code error;
    fs::remove_all(top, error);
    return complete ? 0 : 1;
}
