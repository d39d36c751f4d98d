#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// Keeps what the cache's downloads take within the user's maximum cache size.
///
/// The cache counts and removes only its own downloads, known from its record of them
/// (CacheRecord, "Temp/cache-record.db" of the cache root), never from a walk of the folder: any
/// other file below the cache root (the user's, one of an earlier version, one someone else
/// placed there) is neither counted nor removed, and a recorded download that someone else
/// replaced or deleted is dropped from the record and left alone. A download counts what it takes
/// on the disk: its blocks (at least one block a file); a folder it made is recorded too, and goes
/// once it is empty. The total is kept in the record, so that no download walks. When the
/// downloads pass the bound, the least recently used go first until they take nine tenths of it;
/// a download landed or used (`Touch`) within the last minute by any process sharing the cache
/// stays, and so does one this process has pinned (`Pin`). A new download that does not fit
/// beside those is refused as one larger than the bound is. Small downloads and uses that clearly
/// fit within the bound wait for the record's writer, a thread of its own that writes them within
/// a second, so that a run of them costs one write and no download waits for it; a download that
/// another process's hold on the record keeps from being counted is counted at the next write.
/// At a process's first use of the cache, the partial files that a process which died left in
/// the folders it noted in the record as written into are removed: names that carry its process
/// id. Paths outside the cache root are left alone by all of this. Thread-safe.
namespace CacheBudget
{
/// The bound when the settings give none: 2000 megabytes.
constexpr uint64_t kDefaultLimitBytes = 2000ull * 1024 * 1024;

/// Sets the bound in bytes (at least 1) and the settings folder, whose files are never recorded.
void Configure(uint64_t limitBytes, const PLTX::PltxUnicodeString& settingsFolder);
/// The bound in bytes.
uint64_t GetLimit();

/// Keeps a cached file, or every file below a cached folder, from being removed while it lives:
/// for the time this process reads it or hands it to the scene.
class Pin
{
public:
    /// Pins `path`; an empty path pins nothing.
    explicit Pin(const PLTX::PltxUnicodeString& path);
    ~Pin();
    Pin(Pin&& other) noexcept;
    Pin& operator=(Pin&& other) noexcept;
    Pin(const Pin&) = delete;
    Pin& operator=(const Pin&) = delete;

private:
    void Release();

    std::string m_key;
};

/// One download into the cache at a path (a file, or the folder an archive unpacks into):
/// made before the download writes, it notes the folder written into (once a process) and the
/// folders missing around the path, and `Keep` records the download once it has landed. Pins the
/// path for its own life.
class Arrival
{
public:
    explicit Arrival(const PLTX::PltxUnicodeString& path);
    /// Tells that the download has landed already.
    struct Landed
    {
    };
    /// For a download that has landed already, whose folders are not known as its own.
    Arrival(const PLTX::PltxUnicodeString& path, Landed);
    Arrival(const Arrival&) = delete;
    Arrival& operator=(const Arrival&) = delete;

    /// Names the address `url` the download comes from, as the log may show it (without user or
    /// query), for the record of a refusal; without it the record names the path.
    void SetAddress(const PLTX::PltxUnicodeString& url);

    /// Records the download, used now, and removes the least recently used downloads when the
    /// downloads pass the bound. False, with the download and the folders it made deleted and a
    /// log record naming its address, when it alone is larger than the bound or does not fit
    /// beside the downloads in use. True for a path that does not count.
    bool Keep();

private:
    std::string m_path; ///< empty when the path does not count
    std::string m_address;
    std::vector<std::string> m_missingFolders;
    Pin m_pin;
};

/// Marks the recorded download at `path` (or below the folder at `path`, or holding `path`) used
/// now, for the least-recently-used order; nothing for a path that is not recorded.
void Touch(const PLTX::PltxUnicodeString& path);

/// The bytes the recorded downloads take on the disk, by the record of the cache root; nothing
/// when the cache root is not settled or the record cannot be read now.
std::optional<uint64_t> GetTally();
} // namespace CacheBudget
