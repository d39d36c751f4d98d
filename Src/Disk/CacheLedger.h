#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// The cache's ledger of its landings: a text file beside its record ("cache-ledger"), one line
/// a landed download (or a folder a download made), appended by the process that landed it before
/// the record counts it. The record notes how far the ledger has been read; whoever writes the
/// record next reads what lies beyond, so that a landing is counted even when its process ends
/// first, and a record begun anew reads it whole, so that what the old record counted is counted
/// again. A line is a claim as a row is: it is checked against the disk before it counts. The
/// ledger is written anew from the record when it grows past what the record holds.
namespace CacheLedger
{
/// The name of the ledger's file, beside the record.
constexpr const char* kFileName = "cache-ledger";

/// One landing: the path (normalised), what it takes, its identity as the record keeps it, when it
/// landed, and the process that landed it (0 for a line written anew from the record); or, with
/// the length kWriter, a folder the process writes into, whose partial files go when it is gone.
struct Landing
{
    /// The length of a line that notes a folder a process writes into.
    static constexpr int64_t kWriter = -3;

    std::string path;
    int64_t bytes = 0;
    int64_t device = 0;
    int64_t inode = 0;
    int64_t length = 0;
    int64_t changed = 0;
    /// When it landed, in nanoseconds since the epoch.
    int64_t used = 0;
    int64_t pid = 0;
    int64_t started = 0;
    /// Where it lies until it is renamed to `path`, when it is written into the ledger before;
    /// empty when it lies at `path`.
    std::string partial;
};

/// Where a ledger ends: its device, inode and length.
struct End
{
    int64_t device = 0;
    int64_t inode = 0;
    int64_t offset = 0;
};

/// Appends `landing` to the ledger at `file` (made when missing, never through a link); the
/// ledger's end after it, or nothing when it cannot be written within the bounded wait or its
/// paths hold a tab or a line break.
std::optional<End> Append(const std::filesystem::path& file, const Landing& landing);

/// The landings of the ledger at `file` from `offset` (from its start when the ledger is not the
/// one of `device` and `inode`), with where they end: whole lines only, lines that do not read
/// passed over. Nothing when there is no ledger.
std::optional<End>
Read(const std::filesystem::path& file, const End& from, std::vector<Landing>& landings);

/// Keeps every process from appending to the ledger at `file` while it lives, so that it can be
/// read to its end and written anew.
class Exclusive
{
public:
    explicit Exclusive(const std::filesystem::path& file);
    ~Exclusive();
    Exclusive(const Exclusive&) = delete;
    Exclusive& operator=(const Exclusive&) = delete;

    /// True when the ledger is there and no process appends to it now.
    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

/// Writes the ledger at `file` anew with `landings`, whole or not at all, while an Exclusive of it
/// lives; where it ends, or nothing when it could not be written.
std::optional<End> Rewrite(const std::filesystem::path& file, const std::vector<Landing>& landings);
} // namespace CacheLedger
