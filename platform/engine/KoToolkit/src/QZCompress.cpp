#include <KoToolkit/QZAtomicFile.h>
#include <KoToolkit/QZCompress.h>
#include <KoToolkit/QZLogFile.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace QZR
{
namespace
{
// Bounds on the work one archive may cause; an archive beyond any of them is refused whole.
constexpr size_t kLinkTargetLimit = 4096;         // bytes of a link entry's target
constexpr zip_int64_t kMaxEntries = 20000;        // entries of one archive
constexpr size_t kMaxNameLength = 1024;           // bytes of one entry name
constexpr size_t kMaxFolderDepth = 64;            // folders an entry lies below
constexpr uint64_t kMaxUnpackedSize = 1ull << 30; // bytes unpacked from one archive, 1 GiB
constexpr uint64_t kMaxExpansion = 200;           // unpacked bytes per archive byte, beyond
constexpr uint64_t kExpansionAllowance = 1 << 20; // the first 1 MiB, which is always allowed

struct ArchiveCloser
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryFileCloser
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using EntryFile = std::unique_ptr<zip_file_t, EntryFileCloser>;

// One entry to unpack.
struct PlannedFile
{
    zip_uint64_t index = 0;
    std::string path; // below the folder, '/'-separated, no empty or "." parts
    zip_uint64_t size = 0;
    bool sizeKnown = false;
    std::string tempPath; // set once written
};

// Entry names go to the log with control characters and quotes made visible.
std::string printable(const std::string& text)
{
    std::string result;
    for (unsigned char c : text)
    {
        if (c < 0x20 || c == 0x7F || c == '"')
        {
            static const char digits[] = "0123456789ABCDEF";
            result += "\\x";
            result += digits[c >> 4];
            result += digits[c & 15];
        }
        else
        {
            result += static_cast<char>(c);
        }
    }
    return result;
}

std::vector<std::string> splitParts(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : path)
    {
        if (c == '/' || c == '\\')
        {
            parts.push_back(part);
            part.clear();
        }
        else
        {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

// '/'-joined path without empty and "." parts; "" for the folder itself.
std::string normalise(const std::string& path)
{
    std::string result;
    for (const std::string& part : splitParts(path))
    {
        if (part.empty() || part == ".")
            continue;
        if (!result.empty())
            result += '/';
        result += part;
    }
    return result;
}

// Whether a link at `linkPath` (below the folder) pointing at `target` stays inside the
// folder, judged on the names alone.
bool linkStaysInside(const std::string& linkPath, const std::string& target)
{
    if (target.empty() || target[0] == '/' || target[0] == '\\' ||
        (target.size() >= 2 && std::isalpha(static_cast<unsigned char>(target[0])) &&
         target[1] == ':'))
        return false;
    for (unsigned char c : target)
    {
        if (c < 0x20 || c == 0x7F)
            return false;
    }
    std::vector<std::string> stack = splitParts(linkPath);
    stack.pop_back(); // the link's own name
    for (const std::string& part : splitParts(target))
    {
        if (part.empty() || part == ".")
            continue;
        if (part == "..")
        {
            if (stack.empty())
                return false;
            stack.pop_back();
        }
        else
        {
            stack.push_back(part);
        }
    }
    return true;
}

uint32_t readLe(const unsigned char* data, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | data[i];
    return value;
}

uint64_t readLe64(const unsigned char* data)
{
    return (static_cast<uint64_t>(readLe(data + 4, 4)) << 32) | readLe(data, 4);
}

enum class RawNames
{
    Clean,
    HasControl,
    Mismatch,
    Unreadable
};

struct RawScan
{
    RawNames result = RawNames::Unreadable;
    std::string name;    // the first name with a control byte, or the entry that differs
    std::string why;     // how its local header differs from its directory entry
    uint64_t prefix = 0; // bytes before the archive proper that its offsets leave out
};

// What the central directory says of one entry, zip64 sizes and offset resolved.
struct DirectoryEntry
{
    std::string name;
    uint32_t flags = 0;
    uint32_t method = 0;
    uint32_t crc = 0;
    uint64_t compressedSize = 0;
    uint64_t size = 0;
    uint64_t offset = 0; // of the local header, from where the archive proper starts
};

constexpr uint32_t kDataDescriptorFlag = 1u << 3;
// The flags that change how an entry is read: encryption (bits 0 and 6), sizes and check sum
// after the data (bit 3) and names in UTF-8 (bit 11).
constexpr uint32_t kReadingFlags = (1u << 0) | kDataDescriptorFlag | (1u << 6) | (1u << 11);

// The values of a zip64 extra field that stand for fields set to all ones, in the order the
// format gives; false when the field is missing or too short.
bool readZip64Extra(const unsigned char* extra,
                    size_t extraSize,
                    const std::vector<uint64_t*>& wanted)
{
    if (wanted.empty())
        return true;
    for (size_t at = 0; at + 4 <= extraSize;)
    {
        const uint32_t id = readLe(extra + at, 2);
        const size_t size = readLe(extra + at + 2, 2);
        if (at + 4 + size > extraSize)
            return false;
        if (id == 0x0001)
        {
            size_t used = 0;
            for (uint64_t* value : wanted)
            {
                if (used + 8 > size)
                    return false;
                *value = readLe64(extra + at + 4 + used);
                used += 8;
            }
            return true;
        }
        at += 4 + size;
    }
    return false;
}

// Reads `size` bytes at `position`; false when the file ends before.
bool readAt(std::ifstream& file, uint64_t position, unsigned char* out, size_t size)
{
    file.clear();
    file.seekg(static_cast<std::streamoff>(position));
    return static_cast<bool>(
        file.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(size)));
}

// Compares the local header of every entry with its directory entry: the zip library takes
// names and sizes from the directory but finds the data through the local header, and other
// tools read the local header alone, so an archive whose two disagree is refused. Each entry's
// header, data and data descriptor must also lie before the directory and apart from the next
// entry. Gives "" when all agree, else how the entry differs.
std::string compareLocalHeaders(std::ifstream& file,
                                std::vector<DirectoryEntry> entries,
                                uint64_t prefix,
                                uint64_t directoryStart,
                                std::string& entryName)
{
    std::sort(entries.begin(),
              entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.offset < b.offset; });
    std::vector<unsigned char> header;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const DirectoryEntry& entry = entries[i];
        entryName = entry.name;
        const uint64_t start = prefix + entry.offset;
        const uint64_t limit =
            i + 1 < entries.size() ? prefix + entries[i + 1].offset : directoryStart;
        if (start >= limit || limit - start < 30)
            return "shares its place with another entry or lies in the directory";
        header.resize(30);
        if (!readAt(file, start, header.data(), 30) || readLe(header.data(), 4) != 0x04034b50)
            return "has no local header where the directory says";
        const size_t nameSize = readLe(&header[26], 2);
        const size_t extraSize = readLe(&header[28], 2);
        if (30 + nameSize + extraSize > limit - start)
            return "has a local header reaching into the next entry";
        header.resize(30 + nameSize + extraSize);
        if (!readAt(file, start + 30, header.data() + 30, nameSize + extraSize))
            return "has a cut local header";
        const std::string localName(reinterpret_cast<const char*>(&header[30]), nameSize);
        const uint32_t flags = readLe(&header[6], 2);
        if (localName != entry.name)
            return "is named \"" + printable(localName) + "\" in its local header";
        if ((flags & kReadingFlags) != (entry.flags & kReadingFlags))
            return "has other flags in its local header";
        if (readLe(&header[8], 2) != entry.method)
            return "has another compression method in its local header";

        uint32_t crc = readLe(&header[14], 4);
        uint64_t compressedSize = readLe(&header[18], 4);
        uint64_t size = readLe(&header[22], 4);
        if ((compressedSize == 0xFFFFFFFFu || size == 0xFFFFFFFFu) &&
            !readZip64Extra(&header[30 + nameSize], extraSize, {&size, &compressedSize}))
            return "has a local header without its zip64 sizes";
        const bool sameSizes =
            crc == entry.crc && compressedSize == entry.compressedSize && size == entry.size;
        const bool descriptor = (flags & kDataDescriptorFlag) != 0;
        if (!sameSizes && !(descriptor && crc == 0 && compressedSize == 0 && size == 0))
            return "has other sizes or another check sum in its local header";

        uint64_t end = start + header.size();
        if (entry.compressedSize > limit - end)
            return "has data reaching into the next entry";
        end += entry.compressedSize;
        if (descriptor)
        {
            // Check sum and sizes after the data, with or without the signature, in 4 or 8
            // bytes each.
            unsigned char record[24] = {};
            const size_t available = static_cast<size_t>(std::min<uint64_t>(24, limit - end));
            if (available < 12 || !readAt(file, end, record, available))
                return "has no data descriptor after its data";
            const size_t skip = readLe(record, 4) == 0x08074b50 && available >= 16 ? 4 : 0;
            const unsigned char* values = record + skip;
            const size_t left = available - skip;
            const bool small = readLe(values, 4) == entry.crc &&
                               readLe(values + 4, 4) == entry.compressedSize &&
                               readLe(values + 8, 4) == entry.size;
            const bool large = left >= 20 && readLe(values, 4) == entry.crc &&
                               readLe64(values + 4) == entry.compressedSize &&
                               readLe64(values + 12) == entry.size;
            if (!small && !large)
                return "has a data descriptor that differs from the directory";
        }
    }
    entryName.clear();
    return std::string();
}

// The zip library shows a NUL inside an entry name as a blank and other control bytes of a
// name in the old PC code page as printable signs, so the raw names of the central directory
// are read here to find them.
RawScan scanRawNames(const std::string& path)
{
    RawScan scan;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return scan;
    file.seekg(0, std::ios::end);
    const std::streamoff fileSize = file.tellg();
    if (fileSize < 22)
        return scan;
    const std::streamoff tailSize = std::min<std::streamoff>(fileSize, 0xFFFF + 22);
    std::vector<unsigned char> tail(static_cast<size_t>(tailSize));
    file.seekg(fileSize - tailSize);
    if (!file.read(reinterpret_cast<char*>(tail.data()), tailSize))
        return scan;

    // The end record is the last signature whose comment fits in the rest of the file.
    std::streamoff endPos = -1;
    for (std::streamoff at = tailSize - 22; at >= 0; --at)
    {
        const unsigned char* record = tail.data() + at;
        if (readLe(record, 4) == 0x06054b50 && at + 22 + readLe(record + 20, 2) <= tailSize)
        {
            endPos = at;
            break;
        }
    }
    if (endPos < 0)
        return scan;
    const unsigned char* end = tail.data() + endPos;
    const std::streamoff endFilePos = fileSize - tailSize + endPos;
    uint64_t directorySize = readLe(end + 12, 4);
    uint64_t directoryOffset = readLe(end + 16, 4);
    std::streamoff directoryEnd = endFilePos;
    if (directorySize == 0xFFFFFFFFu || readLe(end + 16, 4) == 0xFFFFFFFFu ||
        readLe(end + 10, 2) == 0xFFFF)
    {
        // Zip64: the zip64 end record (56 bytes) lies before its 20-byte locator.
        const std::streamoff zip64Pos = endFilePos - 20 - 56;
        if (zip64Pos < 0)
            return scan;
        unsigned char zip64[56];
        file.seekg(zip64Pos);
        if (!file.read(reinterpret_cast<char*>(zip64), sizeof zip64) ||
            readLe(zip64, 4) != 0x06064b50)
            return scan;
        directorySize = readLe64(zip64 + 40);
        directoryOffset = readLe64(zip64 + 48);
        directoryEnd = zip64Pos;
    }
    if (directorySize > static_cast<uint64_t>(directoryEnd))
        return scan;
    // A self-extractor keeps its program before the archive, and some leave the offsets as
    // they were in the archive alone: the folder of names then lies later than it says.
    const uint64_t directoryStart = static_cast<uint64_t>(directoryEnd) - directorySize;
    if (directoryOffset > directoryStart)
        return scan;
    scan.prefix = directoryStart - directoryOffset;

    std::vector<unsigned char> directory(static_cast<size_t>(directorySize));
    file.seekg(directoryEnd - static_cast<std::streamoff>(directorySize));
    if (!file.read(reinterpret_cast<char*>(directory.data()),
                   static_cast<std::streamsize>(directorySize)))
        return scan;
    std::vector<DirectoryEntry> entries;
    size_t at = 0;
    while (at + 46 <= directory.size() && readLe(&directory[at], 4) == 0x02014b50)
    {
        const unsigned char* record = &directory[at];
        const size_t nameSize = readLe(record + 28, 2);
        const size_t extraSize = readLe(record + 30, 2);
        const size_t commentSize = readLe(record + 32, 2);
        if (at + 46 + nameSize + extraSize > directory.size())
            return scan;
        DirectoryEntry entry;
        entry.name.assign(reinterpret_cast<const char*>(record + 46), nameSize);
        for (unsigned char c : entry.name)
        {
            if (c < 0x20 || c == 0x7F)
            {
                scan.result = RawNames::HasControl;
                scan.name = entry.name;
                return scan;
            }
        }
        entry.flags = readLe(record + 8, 2);
        entry.method = readLe(record + 10, 2);
        entry.crc = readLe(record + 16, 4);
        entry.compressedSize = readLe(record + 20, 4);
        entry.size = readLe(record + 24, 4);
        entry.offset = readLe(record + 42, 4);
        // A zip64 extra field holds, in this order, the values set to all ones here.
        std::vector<uint64_t*> wide;
        if (entry.size == 0xFFFFFFFFu)
            wide.push_back(&entry.size);
        if (entry.compressedSize == 0xFFFFFFFFu)
            wide.push_back(&entry.compressedSize);
        if (entry.offset == 0xFFFFFFFFu)
            wide.push_back(&entry.offset);
        const unsigned char* extra = record + 46 + nameSize;
        if (!readZip64Extra(extra, extraSize, wide))
            return scan;
        entries.push_back(entry);
        at += 46 + nameSize + extraSize + commentSize;
    }
    scan.why =
        compareLocalHeaders(file, std::move(entries), scan.prefix, directoryStart, scan.name);
    scan.result = scan.why.empty() ? RawNames::Clean : RawNames::Mismatch;
    return scan;
}

bool readLinkTarget(zip_t* archive, zip_uint64_t index, std::string& target)
{
    EntryFile entry(zip_fopen_index(archive, index, 0));
    if (!entry)
        return false;
    char buffer[kLinkTargetLimit + 1];
    const zip_int64_t size = zip_fread(entry.get(), buffer, sizeof buffer);
    if (size < 0 || static_cast<size_t>(size) > kLinkTargetLimit)
        return false;
    target.assign(buffer, static_cast<size_t>(size));
    return true;
}

// What the folder already holds along a planned path: a link anywhere on it, or a file where a
// folder is needed, refuses the archive.
bool checkOnDisk(const std::string& root,
                 const std::string& path,
                 bool lastIsFolder,
                 std::string& why)
{
    const std::vector<std::string> parts = splitParts(path);
    std::string current = root;
    for (size_t i = 0; i < parts.size(); ++i)
    {
        current += "/" + parts[i];
        struct stat info
        {
        };
        if (::lstat(current.c_str(), &info) != 0)
            return true; // nothing further exists below a missing part
        if (S_ISLNK(info.st_mode))
        {
            why = "passes through a link in the folder";
            return false;
        }
        const bool needsFolder = i + 1 < parts.size() || lastIsFolder;
        if (needsFolder && !S_ISDIR(info.st_mode))
        {
            why = "needs a folder where a file is";
            return false;
        }
        if (!needsFolder && S_ISDIR(info.st_mode))
        {
            why = "would replace a folder";
            return false;
        }
    }
    return true;
}

// Makes the folder below root, whose parent exists, noting it when it is new.
bool makeFolder(const std::string& root, const std::string& path, std::vector<std::string>& made)
{
    const std::string full = root + "/" + path;
    if (::mkdir(full.c_str(), 0777) == 0)
    {
        made.push_back(full);
        return true;
    }
    const int error = errno;
    struct stat info
    {
    };
    if (error == EEXIST && ::lstat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return true;
    errno = error;
    return false;
}

// Opens the archive; one with bytes before it that its offsets leave out is read from where it
// starts.
//
// Opening converts every entry's time with the C library's mktime, which, with no TZ set, frees
// and copies the process's time-zone name on each call under a lock of the C library's own that
// the thread checker cannot see. Openings therefore take turns; reading and writing the entries,
// which converts no time, runs side by side.
zip_t* openArchive(const std::string& path, uint64_t prefix, int& error)
{
    static std::mutex opening;
    std::lock_guard<std::mutex> lock(opening);
    if (prefix == 0)
        return zip_open(path.c_str(), ZIP_RDONLY, &error);
    zip_error_t details;
    zip_error_init(&details);
    zip_source_t* source = zip_source_file_create(path.c_str(), prefix, -1, &details);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &details) : nullptr;
    if (source && !archive)
        zip_source_free(source);
    error = zip_error_code_zip(&details);
    zip_error_fini(&details);
    return archive;
}

// Unpacks one entry to a temporary file, stopping as soon as it grows beyond the size the
// archive gives it or `budget` bytes, which shrinks by what was written.
bool unpackEntry(zip_t* archive,
                 const std::string& root,
                 PlannedFile& planned,
                 uint64_t& budget,
                 std::string& why)
{
    EntryFile entry(zip_fopen_index(archive, planned.index, 0));
    if (!entry)
    {
        why = zip_strerror(archive);
        return false;
    }
    const int fd = detail::CreateTempSibling(root + "/" + planned.path, 0666, planned.tempPath);
    if (fd < 0)
    {
        planned.tempPath.clear();
        why = std::strerror(errno);
        return false;
    }
    char buffer[64 * 1024];
    zip_uint64_t total = 0;
    bool ok = true;
    for (;;)
    {
        const zip_int64_t count = zip_fread(entry.get(), buffer, sizeof buffer);
        if (count < 0)
        {
            why = zip_file_strerror(entry.get());
            ok = false;
            break;
        }
        if (count == 0)
            break;
        total += static_cast<zip_uint64_t>(count);
        if ((planned.sizeKnown && total > planned.size) || total > budget)
        {
            why = "the entry unpacks to more than the archive says";
            ok = false;
            break;
        }
        if (!detail::WriteAll(fd, buffer, static_cast<size_t>(count)))
        {
            why = std::strerror(errno);
            ok = false;
            break;
        }
    }
    if (ok && planned.sizeKnown && total != planned.size)
    {
        why = "the entry is shorter or longer than the archive says";
        ok = false;
    }
    if (::close(fd) != 0 && ok)
    {
        why = std::strerror(errno);
        ok = false;
    }
    if (ok)
        budget -= total;
    return ok;
}
} // namespace

bool QZCompress::IsSafeRelativeName(const PLTX::PltxUnicodeString& name, bool allowFolders)
{
    const int length = name.GetLength();
    if (length == 0)
        return false;
    for (int i = 0; i < length; ++i)
    {
        const char16_t c = name.GetAt(i);
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            return false;
        if (!allowFolders && (c == u'/' || c == u'\\'))
            return false;
    }
    const char16_t first = name.GetAt(0);
    if (first == u'/' || first == u'\\')
        return false;
    const bool letter = (first >= u'A' && first <= u'Z') || (first >= u'a' && first <= u'z');
    if (letter && length >= 2 && name.GetAt(1) == u':')
        return false;
    int partStart = 0;
    for (int i = 0; i <= length; ++i)
    {
        if (i < length && name.GetAt(i) != u'/' && name.GetAt(i) != u'\\')
            continue;
        if (i - partStart == 2 && name.GetAt(partStart) == u'.' &&
            name.GetAt(partStart + 1) == u'.')
            return false;
        if (!allowFolders && i - partStart == 1 && name.GetAt(partStart) == u'.')
            return false;
        partStart = i + 1;
    }
    return true;
}

bool QZCompress::MiniUnZip(const PLTX::PltxUnicodeString& archivePath, bool overwrite)
{
    const std::string path = archivePath.ToStd();
    struct stat info
    {
    };
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    {
        QZ_LOG(400, PLTX::PltxUnicodeString("MiniUnZip: no archive file at ") + archivePath);
        return false;
    }
    const auto slash = path.find_last_of('/');
    const std::string root = slash == std::string::npos ? std::string(".")
                             : slash == 0               ? std::string()
                                                        : path.substr(0, slash);

    const auto refuse = [&](const std::string& entry, const std::string& why)
    {
        QZ_LOG(400,
               PLTX::PltxUnicodeString("MiniUnZip: ") + archivePath + " refused, entry \"" +
                   printable(entry).c_str() + "\" " + why.c_str() + "; nothing was unpacked");
        return false;
    };
    const auto damaged = [&](const char* why)
    {
        QZ_LOG(400,
               PLTX::PltxUnicodeString("MiniUnZip: ") + archivePath +
                   " is no archive or is damaged (" + why + ")");
        return false;
    };

    const RawScan scan = scanRawNames(path);
    switch (scan.result)
    {
    case RawNames::HasControl:
        return refuse(scan.name, "has a NUL or control character in its name");
    case RawNames::Mismatch:
        return refuse(scan.name, scan.why);
    case RawNames::Unreadable:
        return damaged("no readable folder of names");
    case RawNames::Clean:
        break;
    }

    // Bytes after the end record or before the first entry are allowed: every entry is checked
    // here, so the zip library's own consistency check is left out.
    int error = 0;
    Archive archive(openArchive(path, scan.prefix, error));
    if (!archive)
    {
        zip_error_t details;
        zip_error_init_with_code(&details, error);
        damaged(zip_error_strerror(&details));
        zip_error_fini(&details);
        return false;
    }

    // Check every entry and plan the work before anything is written.
    std::vector<PlannedFile> files;
    std::set<std::string> folders;
    std::set<std::string> filePaths;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count > kMaxEntries)
        return refuse(std::string(),
                      "is one of " + std::to_string(count) + ", more than " +
                          std::to_string(kMaxEntries));
    const uint64_t sizeLimit =
        std::min(kMaxUnpackedSize,
                 kExpansionAllowance + kMaxExpansion * static_cast<uint64_t>(info.st_size));
    uint64_t plannedSize = 0;
    for (zip_int64_t i = 0; i < count; ++i)
    {
        const zip_uint64_t index = static_cast<zip_uint64_t>(i);
        const char* rawName = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        if (!rawName)
            return refuse(std::string(), "has no name");
        const std::string name = rawName;
        if (name.size() > kMaxNameLength)
            return refuse(name.substr(0, 64) + "...",
                          "has a name longer than " + std::to_string(kMaxNameLength) + " bytes");
        if (!IsSafeRelativeName(PLTX::PltxUnicodeString(name.c_str()), true))
            return refuse(name, "would leave the folder or has a control character");

        const std::string normal = normalise(name);
        const bool isFolder = name.back() == '/' || name.back() == '\\';
        if (static_cast<size_t>(std::count(normal.begin(), normal.end(), '/')) +
                (isFolder ? 1 : 0) >
            kMaxFolderDepth)
            return refuse(name,
                          "lies more than " + std::to_string(kMaxFolderDepth) + " folders deep");
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(archive.get(), index, 0, &system, &attributes);
        const bool isLink = system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
        if (isLink)
        {
            std::string target;
            if (!readLinkTarget(archive.get(), index, target))
                return refuse(name, "is a link that cannot be read");
            if (!linkStaysInside(normal, target))
                return refuse(name, "is a link that points out of the folder");
            QZ_LOG(300,
                   PLTX::PltxUnicodeString("MiniUnZip: link entry \"") + printable(name).c_str() +
                       "\" of " + archivePath + " skipped");
            continue;
        }
        if (normal.empty())
            continue;

        std::string why;
        if (!checkOnDisk(root, normal, isFolder, why))
            return refuse(name, why.c_str());
        for (size_t at = normal.find('/'); at != std::string::npos; at = normal.find('/', at + 1))
            folders.insert(normal.substr(0, at));
        if (isFolder)
        {
            folders.insert(normal);
            continue;
        }

        PlannedFile planned;
        planned.index = index;
        planned.path = normal;
        zip_stat_t entryStat;
        zip_stat_init(&entryStat);
        if (zip_stat_index(archive.get(), index, 0, &entryStat) == 0 &&
            (entryStat.valid & ZIP_STAT_SIZE))
        {
            planned.size = entryStat.size;
            planned.sizeKnown = true;
            plannedSize += std::min(entryStat.size, sizeLimit + 1);
            if (plannedSize > sizeLimit)
                return refuse(name,
                              "brings the unpacked size beyond " + std::to_string(sizeLimit) +
                                  " bytes for an archive of " + std::to_string(info.st_size));
        }
        if (!overwrite && ::access((root + "/" + normal).c_str(), F_OK) == 0)
            continue;
        filePaths.insert(normal);
        files.push_back(planned);
    }
    for (const std::string& filePath : filePaths)
    {
        if (folders.count(filePath))
            return refuse(filePath, "is both a file and a folder");
    }

    // Write every file under a temporary name; any failure removes what was written.
    std::vector<std::string> madeFolders;
    const auto rollBack = [&](const std::string& entry, const std::string& why)
    {
        for (const PlannedFile& planned : files)
        {
            if (!planned.tempPath.empty())
                ::unlink(planned.tempPath.c_str());
        }
        for (auto it = madeFolders.rbegin(); it != madeFolders.rend(); ++it)
            ::rmdir(it->c_str());
        QZ_LOG(400,
               PLTX::PltxUnicodeString("MiniUnZip: ") + archivePath + " not unpacked, entry \"" +
                   printable(entry).c_str() + "\": " + why.c_str());
        return false;
    };
    // The set is sorted, so every folder comes after its parent and is made in one step.
    for (const std::string& folder : folders)
    {
        if (!makeFolder(root, folder, madeFolders))
            return rollBack(folder, std::string("cannot make the folder: ") + std::strerror(errno));
    }
    uint64_t budget = sizeLimit;
    for (PlannedFile& planned : files)
    {
        std::string why;
        if (!unpackEntry(archive.get(), root, planned, budget, why))
            return rollBack(planned.path, why);
    }
    for (PlannedFile& planned : files)
    {
        if (::rename(planned.tempPath.c_str(), (root + "/" + planned.path).c_str()) != 0)
            return rollBack(planned.path, std::string("cannot rename: ") + std::strerror(errno));
        planned.tempPath.clear();
    }
    return true;
}

} // namespace QZR
