#include "Base/ExportFolder.h"

#include "Base/CachePaths.h"
#include "Conversions.h"
#include "GlobalConstants.h"

#include <KoToolkit/QZLogFile.h>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>

namespace fs = std::filesystem;

namespace
{
// Held while a folder is measured and a written file takes its name, so that two writes of the
// process never both fit into the room left for one.
std::mutex g_measureMutex;

// The bytes of the regular files below `folder` but `replaced` (the file a write takes the place
// of), links neither counted nor followed; nothing when the folder cannot be read whole.
std::optional<uint64_t> HeldBytes(const fs::path& folder, const fs::path& replaced)
{
    std::error_code error;
    uint64_t held = 0;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
    {
        // A file removed meanwhile holds nothing.
        std::error_code gone;
        if (fs::is_regular_file(it->symlink_status(gone)) && it->path() != replaced)
        {
            const uint64_t size = it->file_size(gone);
            held += gone ? 0 : size;
        }
    }
    if (error)
        return std::nullopt;
    return held;
}

// True when a file of `size` bytes in place of `replaced` keeps `folder` within the bound; the
// refusal is logged for the page's call.
bool FitsTheBound(const fs::path& folder,
                  const fs::path& replaced,
                  uint64_t size,
                  const char* call,
                  const PLTX::PltxUnicodeString& name)
{
    const std::optional<uint64_t> held = HeldBytes(folder, replaced);
    if (!held)
    {
        LogRefusedPageWrite(
            call,
            name,
            PLTX::PltxUnicodeString("the page's folder of the exports folder cannot be measured"));
        return false;
    }
    if (*held < kMaxExportFolderBytes && size <= kMaxExportFolderBytes - *held)
        return true;
    LogRefusedPageWrite(call,
                        name,
                        PLTX::PltxUnicodeString().Format(
                            "the page's folder of the exports folder holds at most %llu bytes "
                            "(%llu MiB) and would hold more; nothing is written",
                            static_cast<unsigned long long>(kMaxExportFolderBytes),
                            static_cast<unsigned long long>(kMaxExportFolderBytes >> 20)));
    return false;
}

// A path in the exports folder, outside every page's folder, that no page can name and that is
// free now: the engine writes a page's file there before it takes its name.
std::optional<PLTX::PltxUnicodeString> FreeTemporaryPath()
{
    static const unsigned long long process = std::random_device()();
    static std::atomic<unsigned long long> counter{0};
    std::error_code error;
    for (;;)
    {
        const std::optional<PLTX::PltxUnicodeString> path =
            BuildCachePath(g_strExportsFolder,
                           {PLTX::PltxUnicodeString().Format(
                               ".writing-%llx-%llu", process, counter.fetch_add(1))});
        if (!path || !fs::exists(fs::symlink_status(fs::u8path(path->ToStd()), error)))
            return path;
    }
}
// Gives the written file `written` the name `target` when it keeps the folder within the bound;
// false, logged, when it does not or cannot.
bool KeepWrittenFile(const fs::path& written,
                     const fs::path& target,
                     const char* call,
                     const PLTX::PltxUnicodeString& name)
{
    std::error_code error;
    const bool regular = fs::is_regular_file(fs::symlink_status(written, error));
    const uint64_t size = regular ? fs::file_size(written, error) : 0;
    if (!regular || error)
    {
        LogRefusedPageWrite(call, name, PLTX::PltxUnicodeString("the engine wrote no file"));
        return false;
    }
    std::lock_guard<std::mutex> lock(g_measureMutex);
    if (!FitsTheBound(target.parent_path(), target, size, call, name))
        return false;
    fs::rename(written, target, error);
    if (error)
    {
        LogRefusedPageWrite(call,
                            name,
                            PLTX::PltxUnicodeString("the file cannot take its name: ") +
                                error.message().c_str());
        return false;
    }
    return true;
}
} // namespace

bool WriteExportFile(const PageOrigin& origin,
                     const char* call,
                     const std::string& name,
                     const ExportFileWriter& write)
{
    const PLTX::PltxUnicodeString pageName = StdStringToUnicode(name);
    const std::optional<PLTX::PltxUnicodeString> file = BuildExportPath(origin, call, pageName);
    if (!file)
        return false;
    const fs::path target = fs::u8path(file->ToStd());
    {
        // A full folder takes nothing more: nothing is written for it.
        std::lock_guard<std::mutex> lock(g_measureMutex);
        if (!FitsTheBound(target.parent_path(), target, 1, call, pageName))
            return false;
    }
    const std::optional<PLTX::PltxUnicodeString> temporary = FreeTemporaryPath();
    if (!temporary)
        return false;
    const fs::path written = fs::u8path(temporary->ToStd());
    const bool kept = write(*file, *temporary) && KeepWrittenFile(written, target, call, pageName);
    std::error_code error;
    if (!kept)
        fs::remove(written, error);
    return kept;
}
