#pragma once

#include <Base/MessageLog.h>
#include <Base/PageOrigin.h>
#include <Conversions.h>
#include <KoToolkit/QZLogFile.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace gavrona::testsupport
{
/// A local file name a page gives for reading that must be refused, and what makes it so.
struct RefusedPageFile
{
    std::string what;
    std::string name;
};

/// Makes, around the cache root `root`, files a local page names for reading: "<file>" in the
/// local pages' folder of the exports folder holding `content` (the one name to be read), and
/// beside it the shapes a page must not read through, each of which would be read were it not
/// refused (the same content outside that folder, in another origin's folder or through a link),
/// plus a folder, a FIFO and a file of `large` (the content padded beyond the bound). Gives the
/// refused names.
inline std::vector<RefusedPageFile> MakeRefusedPageFiles(const std::filesystem::path& root,
                                                         const std::string& file,
                                                         const std::string& content,
                                                         const std::string& large)
{
    namespace fs = std::filesystem;
    const fs::path exports = root / "exports" / PageOrigin::Local().GetFolderName().ToStd();
    const fs::path other =
        root / "exports" /
        PageOrigin::FromAddress("https://other.example/").GetFolderName().ToStd();
    const fs::path outside = root.parent_path() / "outside";
    fs::create_directories(exports);
    fs::create_directories(other);
    fs::create_directories(outside);
    const auto write = [](const fs::path& path, const std::string& bytes)
    { std::ofstream(path, std::ios::binary) << bytes; };
    write(exports / file, content);
    write(other / file, content);
    write(exports.parent_path() / file, content);
    write(root / file, content);
    write(outside / file, content);
    write(exports / ("large-" + file), large);
    fs::create_directories(exports / ("folder-" + file));
    ::mkfifo((exports / ("fifo-" + file)).c_str(), 0600);
    fs::create_symlink(outside / file, exports / ("link-" + file));
    fs::create_symlink(other / file, exports / ("other-" + file));
    fs::create_directory_symlink(outside, exports / "linked");
    return {
        {"a full path outside the cache", (outside / file).string()},
        {"a full path in the cache root beside the exports folder", (root / file).string()},
        {"a full path in the exports folder beside the page's folder",
         (exports.parent_path() / file).string()},
        {"a full path in another origin's folder", (other / file).string()},
        {"a name going up into another origin's folder",
         "../" + other.filename().string() + "/" + file},
        {"a relative name going up", "../" + file},
        {"a full path going up out of the page's folder", (exports / ".." / file).string()},
        {"a name going up and back", "linked/../" + file},
        {"a link in the page's folder to a file outside", "link-" + file},
        {"a link in the page's folder to a folder outside", "linked/" + file},
        {"a link in the page's folder to another origin's file", "other-" + file},
        {"a folder", "folder-" + file},
        {"a FIFO", "fifo-" + file},
        {"a device", "/dev/zero"},
        {"a file beyond the bound", "large-" + file},
        {"a file address", "file://" + (outside / file).string()},
        {"a missing file", "missing-" + file},
    };
}

/// True when the log, since it was last cleared, holds one record and it is a refusal (400) of the
/// one check of the names a page gives for reading, which begins with the call and the name as
/// the page gave it: "FromFile(\"../tour.fpf\"): ...".
inline bool LoggedPageReadRefusal(const std::string& call, const std::string& name)
{
    const auto records = QZR::QZLogFile::GetInstance()->GetRecords();
    const std::string begins = call + "(\"" + UnicodeToStdString(LoggablePageText(name)) + "\"): ";
    return records.size() == 1 && records[0].level == 400 &&
           records[0].file.find("CachePaths.cpp") != std::string::npos &&
           records[0].text.rfind(begins, 0) == 0;
}
} // namespace gavrona::testsupport
