#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <cstdint>
#include <optional>
#include <string>

/// Keeps what the cache's downloads take within the user's maximum cache size.
///
/// The downloads are every regular file below the cache root except those of the exports folder
/// ("exports/"), of the folder of "temp.xml" ("Temp/"), of the settings folder when it lies in
/// the cache, and files still being written (".part", ".download" and ".gvtmp-" names). Their
/// bytes are tallied in the file "Temp/cache-tally" of the cache root, counted by one walk of the
/// cache when the file is new and then moved by every download (`Arrival`) with one atomic
/// addition to the file, which every process sharing the cache maps, so that each sees the
/// others' downloads at once. A download that takes the tally past the bound walks the cache once,
/// under an advisory lock on that file, and removes the least recently used downloads, by their
/// modification time, until the downloads fit; a file this process has pinned (`Pin`) and the
/// download itself stay. Every download and every use of a cached file
/// (`Touch`) sets its modification time to a stamp later than any this process gave before, so
/// that the order holds within a clock tick.
///
/// Paths outside the cache root, or in a folder that never counts, are left alone by all of
/// this. Thread-safe.
namespace CacheBudget
{
/// The bound when the settings give none: 2000 megabytes.
constexpr uint64_t kDefaultLimitBytes = 2000ull * 1024 * 1024;

/// Sets the bound in bytes (at least 1) and the settings folder, which never counts.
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
/// made before the download writes, it notes the bytes there then, and `Keep` counts the
/// difference once the download has landed. Pins the path for its own life.
class Arrival
{
public:
    explicit Arrival(const PLTX::PltxUnicodeString& path);
    /// For a download that has written already: `bytesBefore` were there before it.
    Arrival(const PLTX::PltxUnicodeString& path, uint64_t bytesBefore);
    Arrival(const Arrival&) = delete;
    Arrival& operator=(const Arrival&) = delete;

    /// Counts the download, marks it used now and removes the least recently used downloads
    /// until the downloads fit within the bound. False, with the download deleted and a log
    /// record, when it alone is larger than the bound. True for a path that does not count.
    bool Keep();

private:
    std::string m_path; ///< empty when the path does not count
    uint64_t m_before = 0;
    Pin m_pin;
};

/// Marks the cached file (or every file below the cached folder) at `path` used now, for the
/// least-recently-used order; nothing for a path that does not count.
void Touch(const PLTX::PltxUnicodeString& path);

/// The bytes the downloads take by the tally of the cache root; nothing while the cache has not
/// been counted yet.
std::optional<uint64_t> GetTally();
} // namespace CacheBudget
