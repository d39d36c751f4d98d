/*
 * Keeps an in-memory list of a cache file's entries that mirrors the file, and reaches the file
 * only through positioned reads and writes on one descriptor. Open checks the header and the key
 * check, then readEntries builds the list. Later, AddFile appends at m_endOffset and then clears
 * the flag of an older live entry of that name, and RemoveFile clears one flag byte.
 * Reconstruction copies the live entries to a temporary file that replaces the original by rename.
 * m_fd, m_entries and m_endOffset must stay in step with the file, and Close resets all of them.
 */
#include <KoStream/QZCacheFile.h>
#include <KoStream/QZFile.h>
#include <KoToolkit/QZLogFile.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace QZR
{
using PLTX::PltxUnicodeString;

namespace
{
// Atomic, so a test can flip it from any thread; each Reconstruction reads it before making any
// file.
std::atomic<bool> g_reconstructionFails{false};

constexpr char kMagic[4] = {'Q', 'Z', 'C', 'F'};
constexpr uint32_t kVersion = 1;
constexpr size_t kKeyCheckSize = 32;
// 4 + 4 + 32 = 40 bytes, so the first entry starts at offset 40.
constexpr uint64_t kHeaderSize = 4 + 4 + kKeyCheckSize;
/// Flag, file type, name length and data length.
constexpr uint64_t kEntryHeaderSize = 1 + 4 + 4 + 8;
// The limit is enforced both when AddFile writes a name and when readEntries reads one.
constexpr uint32_t kMaxNameLength = 65535;
// Reconstruction copies data through a 64 KiB buffer, so a large entry is never held in memory
// whole.
constexpr size_t kCopyChunk = 1 << 16;

PltxUnicodeString describe(const char* call, const std::string& path, const std::string& reason)
{
    return PltxUnicodeString("QZCacheFile::") + call + " \"" + path.c_str() +
           "\": " + reason.c_str();
}

/// The 32 bytes that tell under which key a file was made; the key itself is never stored.
std::string keyCheckOf(const PltxUnicodeString& key)
{
    // The same key always gives the same 32 bytes; a failing digest gives "", which Open treats as
    // a failure.
    const std::string text = "QZCacheFile access key\n" + key.ToStd();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1 ||
        length != kKeyCheckSize)
        return std::string();
    return std::string(reinterpret_cast<const char*>(digest), kKeyCheckSize);
}

// Writes the low byte first: putLE(out, 0x0102, 2) appends 0x02 and then 0x01.
void putLE(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The inverse of putLE: the bytes 02 01 give 0x0102.
uint64_t getLE(const unsigned char* in, int bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<uint64_t>(in[i]) << (8 * i);
    return value;
}

// Loops because pread may deliver fewer bytes than asked; EINTR is retried, while an error or a
// zero read (end of file before count bytes) gives false.
bool readAt(int fd, void* buffer, size_t count, uint64_t offset)
{
    auto* out = static_cast<char*>(buffer);
    while (count > 0)
    {
        const ssize_t got = ::pread(fd, out, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        out += got;
        count -= static_cast<size_t>(got);
        offset += static_cast<uint64_t>(got);
    }
    return true;
}

// Loops like readAt, retrying EINTR, until all count bytes are written at offset.
bool writeAt(int fd, const void* buffer, size_t count, uint64_t offset)
{
    const auto* in = static_cast<const char*>(buffer);
    while (count > 0)
    {
        const ssize_t put = ::pwrite(fd, in, count, static_cast<off_t>(offset));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        in += put;
        count -= static_cast<size_t>(put);
        offset += static_cast<uint64_t>(put);
    }
    return true;
}

std::string fileHeader(const std::string& keyCheck)
{
    std::string header(kMagic, sizeof kMagic);
    putLE(header, kVersion, 4);
    header += keyCheck;
    return header;
}

// 17 bytes; a negative fileType keeps its bit pattern through the uint32_t cast and comes back
// through readEntries' int32_t cast.
std::string entryHeader(bool live, int fileType, uint32_t nameLength, uint64_t dataLength)
{
    std::string header(1, live ? '\1' : '\0');
    putLE(header, static_cast<uint32_t>(fileType), 4);
    putLE(header, nameLength, 4);
    putLE(header, dataLength, 8);
    return header;
}
} // namespace

QZCacheFile::~QZCacheFile()
{
    Close();
}

void QZCacheFile::SetReconstructionFails(bool fails)
{
    g_reconstructionFails = fails;
}

int QZCacheFile::Open(const PltxUnicodeString& path, const PltxUnicodeString& key, int direction)
{
    // Closing first means a failed Open leaves the object closed, never holding the previous file.
    Close();
    int flags = O_CLOEXEC;
    switch (direction)
    {
    case kOpenRead:
        flags |= O_RDONLY;
        break;
    case kOpenReadWrite:
        flags |= O_RDWR;
        break;
    case kOpenCreate:
        flags |= O_RDWR | O_CREAT;
        break;
    default:
        QZ_LOG(400, describe("Open", path.ToStd(), "unknown direction"));
        return kOpenFailed;
    }
    const std::string actual = QZFile::GetActualPath(path).ToStd();
    const std::string keyCheck = keyCheckOf(key);
    if (actual.empty() || keyCheck.empty())
    {
        QZ_LOG(400, describe("Open", actual, "no path or no key check"));
        return kOpenFailed;
    }
    // The 0600 mode matters only when O_CREAT makes the file.
    const int fd = ::open(actual.c_str(), flags, 0600);
    if (fd < 0)
    {
        QZ_LOG(400, describe("Open", actual, std::strerror(errno)));
        return kOpenFailed;
    }
    struct stat info = {};
    // Folders, devices and other non-regular files are turned away here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        ::close(fd);
        QZ_LOG(400, describe("Open", actual, "not a plain file"));
        return kOpenFailed;
    }

    uint64_t size = static_cast<uint64_t>(info.st_size);
    // Only kOpenCreate gives an empty file a header; an empty file opened any other way fails the
    // size test below and is reported damaged.
    if (size == 0 && direction == kOpenCreate)
    {
        const std::string header = fileHeader(keyCheck);
        if (!writeAt(fd, header.data(), header.size(), 0))
        {
            ::close(fd);
            QZ_LOG(400, describe("Open", actual, "the header cannot be written"));
            return kOpenFailed;
        }
        size = header.size();
    }

    unsigned char header[kHeaderSize];
    if (size < kHeaderSize || !readAt(fd, header, sizeof header, 0) ||
        std::memcmp(header, kMagic, sizeof kMagic) != 0 || getLE(header + 4, 4) != kVersion)
    {
        ::close(fd);
        QZ_LOG(400, describe("Open", actual, "not a cache file"));
        return kOpenDamaged;
    }
    // The key check is compared only once the format is known good, so a wrong key is told apart
    // from damage.
    if (std::memcmp(header + 8, keyCheck.data(), kKeyCheckSize) != 0)
    {
        ::close(fd);
        QZ_LOG(300, describe("Open", actual, "made under another access key"));
        return kOpenWrongKey;
    }

    // The members are set before readEntries because it reads through m_fd; if it fails, Close
    // resets them again.
    m_fd = fd;
    m_direction = direction;
    m_path = actual;
    m_keyCheck = keyCheck;
    if (!readEntries(size))
    {
        Close();
        QZ_LOG(400, describe("Open", actual, "the entries are cut short or malformed"));
        return kOpenDamaged;
    }
    return kOpenOk;
}

void QZCacheFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_direction = 0;
    m_path.clear();
    m_keyCheck.clear();
    m_entries.clear();
    m_endOffset = 0;
}

bool QZCacheFile::readEntries(uint64_t fileSize)
{
    m_entries.clear();
    // Example: an entry at 40 with a one-byte name and 10 data bytes has its name at 57 and its
    // data at 58, so the next entry starts at 68.
    uint64_t offset = kHeaderSize;
    while (offset < fileSize)
    {
        unsigned char raw[kEntryHeaderSize];
        if (fileSize - offset < kEntryHeaderSize || !readAt(m_fd, raw, sizeof raw, offset))
            return false;
        Entry entry;
        entry.headerOffset = offset;
        entry.live = raw[0] == 1;
        entry.fileType = static_cast<int32_t>(getLE(raw + 1, 4));
        const uint64_t nameLength = getLE(raw + 5, 4);
        entry.dataLength = getLE(raw + 9, 8);
        // Any flag byte other than 0 or 1, and an empty or over-long name, mark the file
        // malformed.
        if (raw[0] > 1 || nameLength == 0 || nameLength > kMaxNameLength)
            return false;
        const uint64_t nameOffset = offset + kEntryHeaderSize;
        // Written as subtractions from fileSize, so a huge length read from the file cannot wrap
        // the sum past the end.
        if (fileSize - nameOffset < nameLength ||
            fileSize - nameOffset - nameLength < entry.dataLength)
            return false;
        entry.name.resize(nameLength);
        if (!readAt(m_fd, entry.name.data(), nameLength, nameOffset))
            return false;
        entry.dataOffset = nameOffset + nameLength;
        offset = entry.dataOffset + entry.dataLength;
        m_entries.push_back(std::move(entry));
    }
    // After a full parse this equals fileSize; AddFile appends here.
    m_endOffset = offset;
    return true;
}

int QZCacheFile::findLive(const std::string& name, int fileType) const
{
    // Returns the earliest match in file order.
    for (size_t i = 0; i < m_entries.size(); ++i)
    {
        const Entry& entry = m_entries[i];
        if (entry.live && entry.name == name && (fileType == 0 || entry.fileType == fileType))
            return static_cast<int>(i);
    }
    return -1;
}

bool QZCacheFile::ListFiles(PLTX::PltxArray<PltxUnicodeString>& names) const
{
    if (!IsOpen())
        return false;
    for (const Entry& entry : m_entries)
    {
        if (entry.live)
            names.Add(PltxUnicodeString(entry.name.c_str()));
    }
    return true;
}

bool QZCacheFile::AddFile(const PltxUnicodeString& name, const std::string& data, int fileType)
{
    const std::string narrow = name.ToStd();
    if (!writable() || narrow.empty() || narrow.size() > kMaxNameLength)
    {
        QZ_LOG(400, describe("AddFile", m_path, "closed, read only or a bad name"));
        return false;
    }
    const std::string header =
        entryHeader(true, fileType, static_cast<uint32_t>(narrow.size()), data.size());
    // The new entry is written in full before the old one loses its flag, so a failed write leaves
    // the old entry readable.
    const uint64_t offset = m_endOffset;
    if (!writeAt(m_fd, header.data(), header.size(), offset) ||
        !writeAt(m_fd, narrow.data(), narrow.size(), offset + header.size()) ||
        !writeAt(m_fd, data.data(), data.size(), offset + header.size() + narrow.size()))
    {
        // Leave no half entry behind: the file ends where it ended before.
        if (::ftruncate(m_fd, static_cast<off_t>(offset)) != 0)
            QZ_LOG(400, describe("AddFile", m_path, "cannot cut back a half entry"));
        QZ_LOG(400, describe("AddFile", m_path, std::strerror(errno)));
        return false;
    }
    // The lookup uses type 0, so a live entry of the same name is replaced whatever its type.
    const int old = findLive(narrow, 0);
    if (old >= 0)
    {
        const char removed = 0;
        if (writeAt(m_fd, &removed, 1, m_entries[old].headerOffset))
            m_entries[old].live = false;
    }
    Entry entry;
    entry.name = narrow;
    entry.fileType = fileType;
    entry.headerOffset = offset;
    entry.dataOffset = offset + header.size() + narrow.size();
    entry.dataLength = data.size();
    m_entries.push_back(std::move(entry));
    // The end moves past the new data, which is where the next AddFile writes.
    m_endOffset = m_entries.back().dataOffset + data.size();
    return true;
}

bool QZCacheFile::ReadFile(const PltxUnicodeString& name, std::string& data) const
{
    data.clear();
    // Lookup ignores the type; a zero-length entry reads nothing and still returns true.
    const int index = IsOpen() ? findLive(name.ToStd(), 0) : -1;
    if (index < 0)
        return false;
    const Entry& entry = m_entries[index];
    data.resize(entry.dataLength);
    if (!readAt(m_fd, data.data(), data.size(), entry.dataOffset))
    {
        data.clear();
        QZ_LOG(400, describe("ReadFile", m_path, "the entry cannot be read"));
        return false;
    }
    return true;
}

bool QZCacheFile::RemoveFile(const PltxUnicodeString& name, int fileType, bool reconstruct)
{
    // With a nonzero fileType, a live entry of that name but of another type is left alone.
    const int index = writable() ? findLive(name.ToStd(), fileType) : -1;
    if (index < 0)
        return false;
    const char removed = 0;
    if (!writeAt(m_fd, &removed, 1, m_entries[index].headerOffset))
    {
        QZ_LOG(400, describe("RemoveFile", m_path, std::strerror(errno)));
        return false;
    }
    m_entries[index].live = false;
    // With reconstruct set, the result is Reconstruction's, but the flag on disk is already
    // cleared even when that fails.
    return !reconstruct || Reconstruction();
}

bool QZCacheFile::GetStatus(QZCacheFileStatus& status) const
{
    struct stat info = {};
    if (!IsOpen() || ::fstat(m_fd, &info) != 0)
        return false;
    status.m_nFileSize = static_cast<int64_t>(info.st_size);
    status.m_nFileCount = 0;
    status.m_nUnusedSize = 0;
    for (const Entry& entry : m_entries)
    {
        if (entry.live)
            ++status.m_nFileCount;
        else
            status.m_nUnusedSize +=
                static_cast<int64_t>(entry.dataOffset + entry.dataLength - entry.headerOffset);
    }
    return true;
}

bool QZCacheFile::Reconstruction()
{
    if (!writable())
        return false;
    if (g_reconstructionFails)
    {
        QZ_LOG(400, describe("Reconstruction", m_path, "failure switch set"));
        return false;
    }
    struct stat info = {};
    if (::fstat(m_fd, &info) != 0)
        return false;

    // The temporary file sits beside the original, so the rename below stays within one file
    // system; mkostemp replaces the XXXXXX.
    std::string temporary = m_path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
    {
        QZ_LOG(400, describe("Reconstruction", m_path, std::strerror(errno)));
        return false;
    }
    // On any failure the temporary file is closed and deleted, the open file and m_entries stay as
    // they were, and false is returned.
    const auto fail = [&](const char* reason)
    {
        ::close(fd);
        ::unlink(temporary.c_str());
        QZ_LOG(400, describe("Reconstruction", m_path, reason));
        return false;
    };

    std::vector<Entry> kept;
    const std::string header = fileHeader(m_keyCheck);
    uint64_t offset = 0;
    if (!writeAt(fd, header.data(), header.size(), offset))
        return fail("the new file cannot be written");
    offset += header.size();
    std::vector<char> buffer(kCopyChunk);
    for (const Entry& entry : m_entries)
    {
        if (!entry.live)
            continue;
        // A copy of the entry whose offsets are rewritten for the new file.
        Entry moved = entry;
        const std::string entryBytes =
            entryHeader(
                true, entry.fileType, static_cast<uint32_t>(entry.name.size()), entry.dataLength) +
            entry.name;
        moved.headerOffset = offset;
        if (!writeAt(fd, entryBytes.data(), entryBytes.size(), offset))
            return fail("the new file cannot be written");
        offset += entryBytes.size();
        moved.dataOffset = offset;
        for (uint64_t done = 0; done < entry.dataLength;)
        {
            const size_t chunk =
                static_cast<size_t>(std::min<uint64_t>(buffer.size(), entry.dataLength - done));
            if (!readAt(m_fd, buffer.data(), chunk, entry.dataOffset + done) ||
                !writeAt(fd, buffer.data(), chunk, offset))
                return fail("an entry cannot be copied");
            done += chunk;
            offset += chunk;
        }
        kept.push_back(std::move(moved));
    }
    // Carries over the permission bits, and fsync puts the data on disk before the rename replaces
    // the old file.
    if (::fchmod(fd, info.st_mode & 07777) != 0 || ::fsync(fd) != 0)
        return fail("the new file cannot be finished");
    // rename swaps the new file in for m_path in one step; if it fails, the old file remains in
    // place.
    if (::rename(temporary.c_str(), m_path.c_str()) != 0)
        return fail(std::strerror(errno));

    ::close(m_fd);
    // The old descriptor is closed only after the rename succeeds; the new one now names the file
    // at m_path.
    m_fd = fd;
    m_entries = std::move(kept);
    // The end now covers only the header and the live entries, which is how the file shrinks.
    m_endOffset = offset;
    return true;
}

} // namespace QZR
