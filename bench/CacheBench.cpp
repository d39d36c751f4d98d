// Fetching small files into a full cache. The product's one download of a whole file
// (FileFetch::Fetch) brings 200 new files of 1,000 bytes each from the loopback map server, one
// after another, into the download folder of a cache whose downloads fill its bound of 1 MiB:
// every download is recorded, and once in a while one passes the bound and removes the least
// recently used down to nine tenths of it.
//
// The reference is the same 200 fetches into an empty cache whose bound is never reached: the same
// transfers, files and records of each download, minus the removal. The two take turns at going
// first within each iteration. Before each, untimed, the empty cache is emptied. Ends with "figure
// full_cache_fetch_ratio VALUE": the median of the full cache's runs over the median of the empty
// cache's.
//
// Then processes sharing one full cache (a cache root of its own, also of 1 MiB, filled as the
// first): each iteration's 200 new files are fetched once by one process alone and once by four
// processes at once, each fetching its own quarter, in turns. Each process is this program run
// again, fresh, with the product's state of its own; it opens the cache and waits until all are
// ready, so that starting it, the first use of the cache and its end (when its record's writer
// writes what waits) are not timed. A process times its own fetches; the time per fetch of a run
// is a process's time over its fetches, for four the mean of the four. Ends with "figure
// four_process_fetch_ratio VALUE": the median time per fetch of the four-process runs over that of
// the one-process runs, so 1 when the processes never wait for one another and 4 when their
// fetches take turns. It measures what sharing the record costs a fetch: the waits for its lock
// and the removals of the other processes' downloads. It does not measure a process starting or
// ending, nor the cache's first use by a process; the map server answers from threads of this
// program, and on a machine with fewer than five free cores the processes share the processor
// too, which the figure then counts as well.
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
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
namespace fs = std::filesystem;
using gavrona::bench::InTurn;
using gavrona::bench::printFigure;
using gavrona::bench::Samples;
using gavrona::bench::secondsSince;
using gavrona::testsupport::RunOnCacheRecord;
using PLTX::PltxUnicodeString;

constexpr int kFetches = 200;
constexpr int kIterations = 15;
constexpr int kProcesses = 4;
constexpr uint64_t kFullBound = 1024 * 1024;
constexpr uint64_t kEmptyBound = 1024ull * 1024 * 1024;
constexpr size_t kFileBytes = 1000;
/// Runs this program as one process fetching its share of a run into a shared cache.
constexpr const char* kShareFlag = "--fetch-share";
/// The descriptor on which such a process tells it is ready and then what it measured.
constexpr int kReportFd = 3;

/// The address of the `i`th file of `run` below the server's base address `base`.
std::string addressOf(const std::string& base, int run, int i)
{
    return base + "/cache/r" + std::to_string(run) + "/f" + std::to_string(i);
}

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

    /// Fetches the `count` files of `run` from the `first` on, each under a name of its own; the
    /// number that failed.
    int fetch(const std::string& base, int run, int first = 0, int count = kFetches) const
    {
        int failed = 0;
        for (int i = first; i < first + count; ++i)
        {
            const fs::path file =
                folder() / ("r" + std::to_string(run) + "-" + std::to_string(i) + ".bin");
            if (!FileFetch::Fetch(PltxUnicodeString(addressOf(base, run, i).c_str()),
                                  PltxUnicodeString(file.string().c_str())))
                ++failed;
        }
        return failed;
    }

    /// What its download folder takes on the disk, as `du` counts it.
    uint64_t downloadsOnDisk() const
    {
        uint64_t total = 0;
        std::error_code error;
        for (fs::recursive_directory_iterator it(folder(), error), end; !error && it != end;
             it.increment(error))
        {
            struct stat status = {};
            if (::lstat(it->path().c_str(), &status) == 0)
                total += static_cast<uint64_t>(status.st_blocks) * 512;
        }
        return total;
    }
};

/// Publishes the run's new files on the server; false when one cannot be written.
bool publish(const gavrona::testsupport::ScopedMapServer& server, int run)
{
    const std::string bytes(kFileBytes, 'g');
    for (int i = 0; i < kFetches; ++i)
    {
        if (!server.writeFile("cache/r" + std::to_string(run) + "/f" + std::to_string(i), bytes))
            return false;
    }
    return true;
}

/// Reads one line from `fd` without its end; empty at the end or on a failure.
std::optional<std::string> readLine(int fd)
{
    std::string line;
    char c = 0;
    while (::read(fd, &c, 1) == 1)
    {
        if (c == '\n')
            return line;
        line += c;
    }
    return std::nullopt;
}

/// The process a run of this program with kShareFlag is: opens the shared cache at `root`, says
/// "ready" on kReportFd, waits for a byte on its input and fetches `count` files of `run` from
/// the `first` on, then reports "SECONDS FAILED" and ends, its record's writer writing what waits.
int fetchShare(const char* root, const std::string& base, int run, int first, int count)
{
    const Cache shared{root, kFullBound};
    if (!shared.use() || ::write(kReportFd, "ready\n", 6) != 6)
        return 1;
    char go = 0;
    if (::read(STDIN_FILENO, &go, 1) != 1)
        return 1;
    const auto start = std::chrono::steady_clock::now();
    const int failed = shared.fetch(base, run, first, count);
    const std::string report =
        std::to_string(secondsSince(start)) + " " + std::to_string(failed) + "\n";
    return ::write(kReportFd, report.data(), report.size()) == static_cast<ssize_t>(report.size())
               ? 0
               : 1;
}

/// A process fetching its share of a run, started and waited for by the benchmark.
struct Sharer
{
    pid_t pid = -1;
    int go = -1;     ///< its input
    int report = -1; ///< its kReportFd

    /// Starts this program as a sharer of `shared`'s cache; false when it cannot be started.
    bool start(const Cache& shared, const std::string& base, int run, int first, int count)
    {
        int input[2];
        int output[2];
        if (::pipe2(input, O_CLOEXEC) != 0)
            return false;
        if (::pipe2(output, O_CLOEXEC) != 0)
        {
            ::close(input[0]);
            ::close(input[1]);
            return false;
        }
        std::vector<std::string> words = {"/proc/self/exe",
                                          kShareFlag,
                                          shared.root.string(),
                                          base,
                                          std::to_string(run),
                                          std::to_string(first),
                                          std::to_string(count)};
        std::vector<char*> arguments;
        for (std::string& word : words)
            arguments.push_back(word.data());
        arguments.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], kReportFd);
        std::fflush(stdout);
        const bool started =
            ::posix_spawn(&pid, arguments[0], &actions, nullptr, arguments.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        go = input[1];
        report = output[0];
        if (!started)
            pid = -1;
        return started;
    }

    /// Closes its pipes and waits for it; true when it ended well.
    bool finish()
    {
        ::close(go);
        ::close(report);
        int status = 0;
        return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }
};

/// Fetches the files of `run` into `shared`'s cache by `processes` processes at once, each its
/// own share; the mean over the processes of each one's seconds per fetch, nothing when one
/// failed to start, to fetch or to end well.
std::optional<double>
fetchInProcesses(const Cache& shared, const std::string& base, int run, int processes)
{
    std::vector<Sharer> sharers(processes);
    const int share = kFetches / processes;
    bool ready = true;
    for (int k = 0; k < processes; ++k)
        ready = sharers[k].start(shared, base, run, k * share, share) && ready;
    for (Sharer& sharer : sharers)
        ready = ready && sharer.pid > 0 && readLine(sharer.report) == std::string("ready");
    for (Sharer& sharer : sharers)
        ready = ready && ::write(sharer.go, "g", 1) == 1;
    double perFetch = 0;
    for (Sharer& sharer : sharers)
    {
        const std::optional<std::string> report = ready ? readLine(sharer.report) : std::nullopt;
        double seconds = 0;
        int failed = 0;
        if (!report || std::sscanf(report->c_str(), "%lf %d", &seconds, &failed) != 2 ||
            failed != 0)
            ready = false;
        perFetch += seconds / share / processes;
    }
    for (Sharer& sharer : sharers)
        ready = sharer.finish() && ready;
    return ready ? std::optional<double>(perFetch) : std::nullopt;
}

/// full_cache_fetch_ratio: `full` and `empty` made, the server started; false when a fetch
/// failed or the full cache's downloads passed its bound.
bool measureFullAgainstEmpty(const gavrona::testsupport::ScopedMapServer& server,
                             const Cache& full,
                             const Cache& empty,
                             int& run)
{
    const std::string base = server.baseUrl();
    int failed = 0;
    // Filled first: more than its bound, so that it starts full.
    if (publish(server, run) && full.use())
    {
        failed += full.fetch(base, run++);
        failed += publish(server, run) ? full.fetch(base, run++) : 1;
    }
    const std::optional<uint64_t> filled = full.use() ? CacheBudget::GetTally() : std::nullopt;
    int round = 0;
    for (int i = 0; failed == 0 && filled && i < kIterations && publish(server, run); ++i, ++run)
    {
        const auto timed = [&](const Cache& cache, const char* name)
        {
            if (&cache == &empty)
            {
                std::error_code error;
                fs::remove_all(cache.folder(), error);
                fs::create_directories(cache.folder(), error);
                RunOnCacheRecord(cache.record(), "DELETE FROM downloads");
            }
            if (!cache.use())
            {
                ++failed;
                return;
            }
            const auto start = std::chrono::steady_clock::now();
            failed += cache.fetch(base, run);
            Samples::instance().add(name, secondsSince(start));
        };
        InTurn(
            round, [&] { timed(empty, "EmptyCache"); }, [&] { timed(full, "FullCache"); });
    }
    const uint64_t after = full.use() ? CacheBudget::GetTally().value_or(0) : 0;
    const Samples& samples = Samples::instance();
    if (failed != 0 || !filled || after == 0)
    {
        std::fprintf(stderr, "%d fetches failed\n", failed);
        return false;
    }
    std::printf("%d fetches into an empty cache: %.1f ms, into a full one: %.1f ms "
                "(its downloads %llu bytes before, %llu after, bound %llu)\n",
                kFetches,
                samples.seconds("EmptyCache").value_or(0) * 1000.0,
                samples.seconds("FullCache").value_or(0) * 1000.0,
                static_cast<unsigned long long>(*filled),
                static_cast<unsigned long long>(after),
                static_cast<unsigned long long>(kFullBound));
    return after <= kFullBound &&
           printFigure("full_cache_fetch_ratio", samples.ratio("FullCache", "EmptyCache"));
}

/// four_process_fetch_ratio: `shared` made, the server started; false when a fetch or a process
/// failed or the shared cache's record counts more than its bound.
bool measureFourProcessesAgainstOne(const gavrona::testsupport::ScopedMapServer& server,
                                    const Cache& shared,
                                    int& run)
{
    const std::string base = server.baseUrl();
    // Filled first by one process, as the full cache is.
    bool measured = true;
    for (int fill = 0; fill < 2 && measured; ++fill, ++run)
    {
        measured = publish(server, run) && fetchInProcesses(shared, base, run, 1).has_value();
    }
    int round = 0;
    for (int i = 0; measured && i < kIterations && publish(server, run); ++i, ++run)
    {
        const auto timed = [&](int processes, const char* name)
        {
            const std::optional<double> perFetch =
                measured ? fetchInProcesses(shared, base, run, processes) : std::nullopt;
            if (perFetch)
                Samples::instance().add(name, *perFetch);
            measured = measured && perFetch.has_value();
        };
        InTurn(
            round, [&] { timed(1, "OneProcess"); }, [&] { timed(kProcesses, "FourProcesses"); });
    }
    const std::optional<uint64_t> after = shared.use() ? CacheBudget::GetTally() : std::nullopt;
    const Samples& samples = Samples::instance();
    if (!measured || !after)
    {
        std::fprintf(stderr, "a process sharing the cache failed\n");
        return false;
    }
    std::printf("%d fetches a run, per fetch: %.3f ms by one process, %.3f ms by each of %d "
                "processes at once (the shared cache's record counts %llu bytes after, its "
                "download folder takes %llu on the disk, bound %llu)\n",
                kFetches,
                samples.seconds("OneProcess").value_or(0) * 1000.0,
                samples.seconds("FourProcesses").value_or(0) * 1000.0,
                kProcesses,
                static_cast<unsigned long long>(*after),
                static_cast<unsigned long long>(shared.downloadsOnDisk()),
                static_cast<unsigned long long>(kFullBound));
    return *after <= kFullBound &&
           printFigure("four_process_fetch_ratio", samples.ratio("FourProcesses", "OneProcess"));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 7 && std::strcmp(argv[1], kShareFlag) == 0)
        return fetchShare(
            argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
    // A process sharing the cache that ends early fails its run, not this program.
    ::signal(SIGPIPE, SIG_IGN);
    const fs::path top = gavrona::testsupport::makeTempFolder("gavrona-bench");
    if (top.empty())
        return 1;
    ::setenv("GAVRONA_LOG_FILE", (top / "gavrona.log").c_str(), 1);
    const Cache full{top / "full", kFullBound};
    const Cache empty{top / "empty", kEmptyBound};
    const Cache shared{top / "shared", kFullBound};
    bool complete = false;
    {
        gavrona::testsupport::ScopedMapServer server;
        for (const Cache* cache : {&full, &empty, &shared})
            fs::create_directories(cache->folder());
        int run = 0;
        if (server.started())
        {
            const bool againstEmpty = measureFullAgainstEmpty(server, full, empty, run);
            const bool againstOne = measureFourProcessesAgainstOne(server, shared, run);
            complete = againstEmpty && againstOne;
        }
    }
    std::error_code error;
    fs::remove_all(top, error);
    return complete ? 0 : 1;
}
