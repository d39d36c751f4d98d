#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// Keeps what the cache's downloads take within the user's maximum cache size, at every moment.
///
/// The invariants it keeps, whatever its record says:
/// - Only its own. It removes, moves or writes nothing but files and folders it downloaded itself
///   below the cache root, reached without following a link. A row of its record (CacheRecord,
///   "Temp/cache-record.db") or a line of its ledger (CacheLedger) is a claim: before anything
///   is removed, its path is checked to lie below the root, with no link on the way, and to be
///   the very file or folder that landed (device, inode, length and modification time; a folder
///   by its device, inode and birth time). A row that fails is dropped, never acted on; so are
///   the notes of gone writers, whose partial files are cleared only below the root.
/// - Bounded at every moment. What the downloads take on the disk (their blocks and the folders
///   they made, as those grow with the names landed in them, the partial files being written,
///   the record, its journal and the ledger) stays
///   within the bound plus the last block of each download being written: a download sets its
///   size aside (the length the server announces, else as it streams: the downloader asks
///   before each step, QZR::QZFileWriteGuard) before it writes, from what its process holds of
///   the bound (a hold in the record, with the process's id and start time), and one that does
///   not fit beside the others is stopped and refused before it lands. A process takes more of
///   the bound than a download asks, so that most downloads ask no one.
/// - No spin, no endless wait. Every removal looks at each row once and ends; a record that
///   cannot be written (a full disk, read-only, a folder in its place, busy past the wait) ends
///   the removal at once and refuses the downloads that need more of the bound, with one log
///   record a process until it can be written again; every wait is bounded.
/// - Nothing counted is forgotten. Each landing goes into the ledger before the record counts
///   it, and whoever writes the record next counts what the ledger holds beyond what the record
///   read, so that the landings of a process that ended first are counted; a record damaged,
///   deleted or replaced is begun anew and counts the whole ledger again (what is no longer the
///   very file that landed is passed over). So is one a crash of the system damaged: the record
///   is not synced, the ledger is what outlives it.
/// - What is in use stays, and nothing else is protected. A file or folder a reader of any live
///   process holds (`Pin`, and a landed download until its reader has it) carries a lease, a
///   shared lock that ends with its process; the removal of any process passes over it and over
///   what lies below a leased folder. Everything else goes least recently used first, whatever
///   its age, down to nine tenths of the bound. A download is refused only when it alone is
///   larger than the bound or the leases in force leave no room for it.
/// Files the cache did not download (the user's, an earlier version's, anyone else's) are neither
/// counted nor removed. Thread-safe.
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
    /// Pins `path`, with a lease on what lies there now (Keep takes one anew on what lands);
    /// an empty path pins nothing.
    explicit Pin(const PLTX::PltxUnicodeString& path);
    /// Tells that the pin is an arrival's own, for the call that lands a download: it leases
    /// nothing itself, and what lands is leased for the other pins of the path.
    struct ForArrival
    {
    };
    Pin(const PLTX::PltxUnicodeString& path, ForArrival);
    ~Pin();
    Pin(Pin&& other) noexcept;
    Pin& operator=(Pin&& other) noexcept;
    Pin(const Pin&) = delete;
    Pin& operator=(const Pin&) = delete;

    /// True while a lease is held on what lies at the path: something was there to hold.
    bool IsLeased() const;

private:
    void Release();

    std::string m_key;
    bool m_leasing = true;
};

/// One download into the cache at a path (a file, or the folder an archive unpacks into):
/// made before the download writes, it notes the folder written into (once a process) and the
/// folders missing around the path, and `Keep` records the download once it has landed. Pins the
/// path for its own life; a reader that needs what landed beyond it pins it for itself.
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

    /// Gives back what was set aside for the download and not used.
    ~Arrival();

    /// Names the address `url` the download comes from, as the log may show it (without user or
    /// query), for the record of a refusal; without it the record names the path.
    void SetAddress(const PLTX::PltxUnicodeString& url);

    /// Sets aside `bytes` bytes for the download before it writes them, making room from the
    /// least recently used downloads; false, with a log record naming its address, when it alone
    /// is larger than the bound or does not fit beside the downloads in use. True for a path that
    /// does not count.
    bool Reserve(uint64_t bytes);

    /// Counts the landed download, used now, within what was set aside for it (or sets aside
    /// what it takes). False, with the download and the folders it made deleted and a log record
    /// naming its address, when it alone is larger than the bound or does not fit beside the
    /// downloads in use. True for a path that does not count, and for a download the downloader
    /// counted as it landed.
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
