#pragma once

#include <KoBase/PltxArray.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZObject.h>
#include <cstdint>
#include <string>
#include <vector>

namespace QZR
{
/// A single-file tile cache: named entries (tiles, index pages) kept one after another in one
/// file that opens only under the access key it was made with.
///
/// File layout, all numbers little-endian: the magic "QZCF", a 32-bit format version (1), and
/// the SHA-256 of the key's check text (32 bytes); then the entries, each a flag byte (1 live,
/// 0 removed), the 32-bit file type, the 32-bit length of the UTF-8 name, the 64-bit length of
/// the data, the name and the data. Removing an entry only clears its flag; `Reconstruction`
/// writes the live entries into a new file and puts it in place of the old one, so the file
/// shrinks by what the removed entries held.
///
/// Failures return false or a failure code and are logged; nothing throws. The file is closed
/// when the object goes.
class QZCacheFile : public QZObject, public QZInstanceCounter<QZCacheFile>
{
public:
    /// How `Open` opens the file.
    enum OpenDirection : int
    {
        kOpenRead = 1,      ///< an existing file, read only
        kOpenReadWrite = 2, ///< an existing file, read and written
        kOpenCreate = 3,    ///< an existing file, or a new empty one, read and written
    };

    /// What `Open` answers.
    enum OpenResult : int
    {
        kOpenFailed = 0,   ///< no such file, an unknown direction, or the file cannot be opened
        kOpenOk = 1,       ///< open
        kOpenDamaged = 2,  ///< the file is no cache file of this format, or is cut short
        kOpenWrongKey = 3, ///< the file was made under another access key
    };

    /// Sizes of an open file.
    struct QZCacheFileStatus
    {
        int64_t m_nFileSize = 0;   ///< bytes of the file
        int m_nFileCount = 0;      ///< live entries
        int64_t m_nUnusedSize = 0; ///< bytes held by removed entries
    };

    QZCacheFile() = default;
    ~QZCacheFile() override;
    QZCacheFile(const QZCacheFile&) = delete;
    QZCacheFile& operator=(const QZCacheFile&) = delete;

    /// Opens the cache file at `path` under `key` in a direction of `OpenDirection`, closing the
    /// file open before; an `OpenResult`. Only `kOpenOk` leaves the file open.
    int
    Open(const PLTX::PltxUnicodeString& path, const PLTX::PltxUnicodeString& key, int direction);
    /// Closes the file; nothing when none is open.
    void Close();
    /// True while a file is open.
    bool IsOpen() const { return m_fd >= 0; }

    /// Appends the names of the live entries, in the order they were added.
    bool ListFiles(PLTX::PltxArray<PLTX::PltxUnicodeString>& names) const;
    /// Stores `data` as the entry `name` of `fileType`, replacing a live entry of that name;
    /// false when the file is closed or read only, or the name is empty.
    bool AddFile(const PLTX::PltxUnicodeString& name, const std::string& data, int fileType);
    /// Reads the live entry `name` into `data`; false (data emptied) when there is none.
    bool ReadFile(const PLTX::PltxUnicodeString& name, std::string& data) const;
    /// Removes the live entry `name` (of `fileType`, or of any type when it is 0) and, with
    /// `reconstruct`, shrinks the file at once; false when there is no such entry or the file
    /// is closed or read only.
    bool RemoveFile(const PLTX::PltxUnicodeString& name, int fileType, bool reconstruct);
    /// Fills `status` for the open file; false (status untouched) when none is open.
    bool GetStatus(QZCacheFileStatus& status) const;
    /// Rewrites the file with its live entries only; the old file is replaced only once the new
    /// one is written whole. False, with the file as it was, when the file is closed or read
    /// only or the new file cannot be written.
    bool Reconstruction();

    /// Failure switch for tests: while set, every `Reconstruction` fails.
    static void SetReconstructionFails(bool fails);

private:
    struct Entry
    {
        std::string name; ///< UTF-8
        int fileType = 0;
        uint64_t headerOffset = 0;
        uint64_t dataOffset = 0;
        uint64_t dataLength = 0;
        bool live = true;
    };

    /// Reads the entries after the header; false when the file is cut short or malformed.
    bool readEntries(uint64_t fileSize);
    /// Index of the live entry `name` (of `fileType`, any type for 0); -1 when there is none.
    int findLive(const std::string& name, int fileType) const;
    bool writable() const { return IsOpen() && m_direction != kOpenRead; }

    int m_fd = -1;
    int m_direction = 0;
    std::string m_path;
    std::string m_keyCheck;
    std::vector<Entry> m_entries;
    uint64_t m_endOffset = 0;
};

} // namespace QZR
