#include "Disk/ExportFolder.h"

#include "Conversions.h"
#include "Disk/CachePaths.h"
#include "Disk/DiskBytes.h"
#include "Disk/ProcessStart.h"
#include "GlobalConstants.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using PLTX::PltxUnicodeString;

namespace
{
// Held while the folders are measured and a written file takes its name, so that two writes of
// the process never both fit into the room left for one.
std::mutex g_measureMutex;

std::atomic<uint64_t> g_pageFolderBound{kMaxExportFolderBytes};
std::atomic<uint64_t> g_exportsFolderBound{kMaxExportsFolderBytes};

// How the name of a write's temporary folder begins.
constexpr std::string_view kTemporaryPrefix = ".writing-";

bool IsTemporaryName(const std::string& name)
{
    return name.compare(0, kTemporaryPrefix.size(), kTemporaryPrefix) == 0;
}

// What the exports folder and one page's folder in it hold on the disk, and the file system's
// block.
struct Held
{
    uint64_t exports = 0;
    uint64_t page = 0;
    uint64_t block = 0;
};

// What `exports` holds, and of it the folder `page` directly in it, as the disk counts it, but
// `replaced` (the file a write takes the place of) and the temporaries of writes; nothing when a
// folder cannot be read whole.
std::optional<Held>
HeldBytes(const fs::path& exports, const fs::path& page, const fs::path& replaced)
{
    struct stat status = {};
    if (::lstat(exports.c_str(), &status) != 0)
        return std::nullopt;
    Held held;
    held.block = static_cast<uint64_t>(status.st_blksize);
    held.exports = DiskBytes(status);
    std::error_code error;
    bool inPage = false;
    for (fs::recursive_directory_iterator it(exports, error), end; !error && it != end;
         it.increment(error))
    {
        const fs::path& path = it->path();
        if (it.depth() == 0)
        {
            if (IsTemporaryName(path.filename().string()))
            {
                it.disable_recursion_pending();
                continue;
            }
            inPage = path.filename() == page.filename();
        }
        // A file removed meanwhile holds nothing.
        if (path == replaced || ::lstat(path.c_str(), &status) != 0)
            continue;
        const uint64_t bytes = DiskBytes(status);
        held.exports += bytes;
        held.page += inPage ? bytes : 0;
    }
    if (error)
        return std::nullopt;
    return held;
}

// "<folder> holds at most <bound> bytes ...", the record of a write past the bound.
PltxUnicodeString PastTheBound(const std::string& folder, uint64_t bound, const char* scope)
{
    constexpr uint64_t kMiB = 1024 * 1024;
    std::ostringstream text;
    text << folder << " holds at most " << bound << " bytes";
    if (bound % (1024 * kMiB) == 0)
        text << " (" << bound / (1024 * kMiB) << " GiB)";
    else if (bound % kMiB == 0)
        text << " (" << bound / kMiB << " MiB)";
    text << " on the disk" << scope << " and would hold more; nothing is written";
    return StdStringToUnicode(text.str());
}

// Why a file taking `size` bytes on the disk (at least a block) at `target`, in place of what
// stands there, would take the page's folder or the exports folder past its bound; nothing when
// it fits. Called under g_measureMutex.
std::optional<PltxUnicodeString> WhyItDoesNotFit(const fs::path& target, uint64_t size)
{
    const fs::path page = target.parent_path();
    const std::optional<Held> held = HeldBytes(page.parent_path(), page, target);
    if (!held)
        return PltxUnicodeString("the exports folder cannot be measured");
    size = std::max(size, held->block);
    const uint64_t pageBound = g_pageFolderBound.load();
    if (held->page >= pageBound || size > pageBound - held->page)
        // Named by its path below the cache root, where the user frees room.
        return PastTheBound("the page's folder " + g_strExportsFolder.ToStd() +
                                page.filename().u8string() + "/",
                            pageBound,
                            "");
    const uint64_t exportsBound = g_exportsFolderBound.load();
    if (held->exports >= exportsBound || size > exportsBound - held->exports)
        return PastTheBound("the exports folder", exportsBound, " for the pages of every origin");
    return std::nullopt;
}

// The first line of a file, "" when it cannot be read.
std::string FirstLine(const std::string& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// What tells this process's writes apart from every other's, "<boot>-<space>-<pid>-<start>":
// the system's boot, the process-id namespace, the process's id and its start time; "" when
// the system does not tell them. Made again in a forked child, which is another process.
std::string ProcessMark()
{
    static std::mutex mutex;
    static pid_t madeFor = 0;
    static std::string mark;
    std::lock_guard<std::mutex> lock(mutex);
    const pid_t self = ::getpid();
    if (madeFor == self)
        return mark;
    madeFor = self;
    mark.clear();
    std::string boot = FirstLine("/proc/sys/kernel/random/boot_id");
    boot.erase(std::remove(boot.begin(), boot.end(), '-'), boot.end());
    std::error_code error;
    // "pid:[4026531836]": the namespace's number.
    std::string space = fs::read_symlink("/proc/self/ns/pid", error).string();
    const size_t open = space.find('[');
    space = open == std::string::npos ? std::string() : space.substr(open + 1);
    if (!space.empty())
        space.pop_back();
    const std::optional<uint64_t> start = ProcessStartTime(self);
    const auto plain = [](const std::string& text, const char* digits)
    { return !text.empty() && text.find_first_not_of(digits) == std::string::npos; };
    if (start && plain(boot, "0123456789abcdef") && plain(space, "0123456789"))
        mark = boot + "-" + space + "-" + std::to_string(self) + "-" + std::to_string(*start);
    return mark;
}

// True when the temporary `name` (without its ".writing-") is one of a process of this boot and
// process-id namespace (the first two parts of `self`, ProcessMark) that is gone: no process has
// its id, or the one that has started at another time.
bool WriterIsGone(const std::string& name, const std::string& self)
{
    std::vector<std::string> parts;
    std::istringstream split(name);
    for (std::string part; std::getline(split, part, '-');)
        parts.push_back(part);
    std::vector<std::string> own;
    std::istringstream splitSelf(self);
    for (std::string part; std::getline(splitSelf, part, '-');)
        own.push_back(part);
    if (parts.size() != 5 || own.size() != 4 || parts[0] != own[0] || parts[1] != own[1] ||
        parts[2].empty() || parts[2].find_first_not_of("0123456789") != std::string::npos ||
        parts[3].empty() || parts[3].find_first_not_of("0123456789") != std::string::npos)
        return false;
    return !IsProcessRunning(std::strtol(parts[2].c_str(), nullptr, 10),
                             std::strtoull(parts[3].c_str(), nullptr, 10));
}

// Removes the temporary folders directly in `exports` whose writer is gone, once a process.
void RemoveTemporariesOfGoneWriters(const fs::path& exports)
{
    static std::mutex mutex;
    static pid_t doneFor = 0;
    std::lock_guard<std::mutex> lock(mutex);
    if (doneFor == ::getpid())
        return;
    doneFor = ::getpid();
    const std::string self = ProcessMark();
    if (self.empty())
        return;
    std::error_code error;
    for (fs::directory_iterator it(exports, error), end; !error && it != end; it.increment(error))
    {
        const std::string name = it->path().filename().string();
        std::error_code gone;
        if (IsTemporaryName(name) && fs::is_directory(it->symlink_status(gone)) &&
            WriterIsGone(name.substr(kTemporaryPrefix.size()), self))
            fs::remove_all(it->path(), gone);
    }
}

// A new folder of this write in `exports`, outside every page's folder, that no page can name:
// the engine writes a page's file there before it takes its name. Nothing when none can be made.
std::optional<fs::path> MakeTemporaryFolder(const fs::path& exports)
{
    static std::atomic<unsigned long long> counter{0};
    const std::string mark = ProcessMark();
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        fs::path folder = exports;
        folder /= std::string(kTemporaryPrefix) + (mark.empty() ? "0-0-0-0" : mark) + "-" +
                  std::to_string(counter.fetch_add(1));
        if (::mkdir(folder.c_str(), 0700) == 0)
            return folder;
        if (errno != EEXIST)
            break;
    }
    return std::nullopt;
}

// Gives the written file `written` the name `target` when it keeps both folders within their
// bounds; false, logged, when it does not or cannot.
bool KeepWrittenFile(const fs::path& written,
                     const fs::path& target,
                     const char* call,
                     const PltxUnicodeString& name)
{
    struct stat status = {};
    if (::lstat(written.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
    {
        LogRefusedPageWrite(call, name, PltxUnicodeString("the engine wrote no file"));
        return false;
    }
    std::lock_guard<std::mutex> lock(g_measureMutex);
    if (const std::optional<PltxUnicodeString> why = WhyItDoesNotFit(target, DiskBytes(status)))
    {
        LogRefusedPageWrite(call, name, *why);
        return false;
    }
    std::error_code error;
    fs::rename(written, target, error);
    if (error)
    {
        LogRefusedPageWrite(call,
                            name,
                            PltxUnicodeString("the file cannot take its name: ") +
                                error.message().c_str());
        return false;
    }
    return true;
}
} // namespace

ExportBounds SetExportBoundsForTests(const ExportBounds& bounds)
{
    ExportBounds before;
    before.pageFolder = g_pageFolderBound.exchange(bounds.pageFolder);
    before.exportsFolder = g_exportsFolderBound.exchange(bounds.exportsFolder);
    return before;
}

bool WriteExportFile(const PageOrigin& origin,
                     const char* call,
                     const std::string& name,
                     const ExportFileWriter& write)
{
    const PltxUnicodeString pageName = StdStringToUnicode(name);
    const std::optional<PltxUnicodeString> file = BuildExportPath(origin, call, pageName);
    if (!file)
        return false;
    const fs::path target = fs::u8path(file->ToStd());
    const fs::path exports = target.parent_path().parent_path();
    RemoveTemporariesOfGoneWriters(exports);
    {
        // A full folder takes nothing more: nothing is written for it.
        std::lock_guard<std::mutex> lock(g_measureMutex);
        if (const std::optional<PltxUnicodeString> why = WhyItDoesNotFit(target, 0))
        {
            LogRefusedPageWrite(call, pageName, *why);
            return false;
        }
    }
    const std::optional<fs::path> folder = MakeTemporaryFolder(exports);
    if (!folder)
    {
        LogRefusedPageWrite(
            call, pageName, PltxUnicodeString("no file can be made in the exports folder"));
        return false;
    }
    const fs::path written = *folder / "file";
    PltxUnicodeString why;
    bool kept = write(*file, StdStringToUnicode(written.u8string()), why);
    if (!kept)
        LogRefusedPageWrite(
            call, pageName, why.IsEmpty() ? PltxUnicodeString("the file cannot be written") : why);
    else
        kept = KeepWrittenFile(written, target, call, pageName);
    std::error_code error;
    fs::remove_all(*folder, error);
    return kept;
}
