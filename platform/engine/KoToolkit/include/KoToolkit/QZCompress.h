#pragma once

#include <KoBase/PltxUnicodeString.h>

namespace QZR
{
/// Unpacking of zip archives.
class QZCompress
{
public:
    /// Unpacks the zip archive into the folder that holds it, keeping the archive's folders.
    ///
    /// Every entry is checked before anything is written: an archive with an entry that would
    /// leave the folder (absolute path, "..", drive letter, backslash path, control character,
    /// link, or a path through a link already in the folder) is refused whole. Each file is
    /// written under a temporary name and all of them are renamed into place only once every
    /// entry has been read whole, so a damaged archive leaves the folder as it was. The work is
    /// bounded: at most 20,000 entries, names of at most 1,024 bytes lying at most 64 folders
    /// deep, and at most 1 MiB plus 200 bytes per archive byte (1 GiB at most) unpacked, judged
    /// on the sizes the archive gives before anything is written and on the bytes read while
    /// unpacking. Each entry's local header must name, size and flag it as the archive's
    /// directory does (a data descriptor, where there is one, must agree too) and no two entries
    /// may share their bytes; otherwise the archive is refused whole. Bytes before the first
    /// entry or after the end record are allowed. With
    /// `overwrite` false, files that already exist are kept. Link entries are never created.
    /// Returns false, with a log record, for a missing file, a file that is no archive, a
    /// truncated or damaged archive, a refused entry, an archive beyond the bounds, or a write
    /// failure.
    static bool MiniUnZip(const PLTX::PltxUnicodeString& archive, bool overwrite = true);

    /// True when `name` may become a path below a folder: not empty, not absolute, no drive
    /// letter, no ".." part, no NUL or other control character; with `allowFolders` false,
    /// no '/' or '\\' either. '\\' counts as a folder separator.
    static bool IsSafeRelativeName(const PLTX::PltxUnicodeString& name, bool allowFolders);
};

} // namespace QZR
