#pragma once

#include <KoBase/PltxArray.h>
#include <KoBase/PltxList.h>
#include <KoBase/PltxUnicodeString.h>
#include <cstdint>
#include <string>

namespace QZR
{
/// The engine's file and path helpers, all static.
///
/// Paths use "/" as separator. Every call that reaches the file system looks a path up
/// component by component and, where a component does not exist as spelled, takes the entry of
/// its folder that matches it without regard to case (`GetActualPath`), so "Config/" and
/// "config/" name one folder. Failures return false, "" or 0 and are logged; nothing throws.
///
/// Text helpers (`GetDir`, `GetName`, `GetTitle`, `GetExt`, `ChangeExt`, `SplitPath`,
/// `GetAbsolutePath`) work on the text alone and never touch the disk. The extension is the
/// last "." of the file name and all that follows it, so ".hidden" is all extension and
/// "archive.tar.gz" has the extension ".gz".
class QZFile
{
public:
    /// Status of a file: times in seconds since 1970-01-01 UTC, size in bytes.
    struct QZFileStatus
    {
        int64_t m_ctime = 0; ///< last status change
        int64_t m_mtime = 0; ///< last modification
        int64_t m_atime = 0; ///< last access
        int64_t m_size = 0;  ///< 0 for a folder
    };

    /// The path as the file system spells it: each component that does not exist as given is
    /// replaced by the entry of its folder equal to it without regard to case (the first in
    /// name order when several are). From the first component that matches nothing on, the
    /// rest is kept as given, so a file about to be made keeps its own name.
    static PLTX::PltxUnicodeString GetActualPath(const PLTX::PltxUnicodeString& path);

    /// True when a file or folder exists at the path.
    static bool IsExist(const PLTX::PltxUnicodeString& path);
    /// Deletes a file; false for a missing file and for a folder (see `RmDirEx`).
    static bool Delete(const PLTX::PltxUnicodeString& path);
    /// Replaces (or makes) the file with `bytes`, whole or not at all, without waiting for the
    /// disk: for cache files, which can be fetched again. False (logged) when it cannot be
    /// written.
    static bool WriteCacheFile(const PLTX::PltxUnicodeString& path, const std::string& bytes);
    /// Makes one folder whose parent exists; true when the folder exists afterwards.
    static bool MkDir(const PLTX::PltxUnicodeString& path);
    /// Makes a folder with all its missing parents; true when the folder exists afterwards.
    /// `made`, when given, tells whether this call made it (false for a folder that was there,
    /// in any letter case).
    static bool MkDirEx(const PLTX::PltxUnicodeString& path, bool* made = nullptr);
    /// Removes a folder and everything in it; false for a missing folder, a file or "/".
    /// Links inside are removed, never followed.
    static bool RmDirEx(const PLTX::PltxUnicodeString& path);
    /// Moves a file or folder; an existing file at the target is replaced in one step, so
    /// readers see either the old or the new file, never a partial one.
    static bool Rename(const PLTX::PltxUnicodeString& from, const PLTX::PltxUnicodeString& to);
    /// Copies a file; with `overwrite` false an existing target makes the call fail. Copying a
    /// file onto itself fails.
    static bool
    Copy(const PLTX::PltxUnicodeString& from, const PLTX::PltxUnicodeString& to, bool overwrite);
    /// Fills status for an existing file or folder; false (status untouched) when missing.
    static bool GetStatus(const PLTX::PltxUnicodeString& path, QZFileStatus& status);

    /// The folder part with its trailing "/" ("a/b/c.txt" gives "a/b/"); "" without a folder.
    static PLTX::PltxUnicodeString GetDir(const PLTX::PltxUnicodeString& path);
    /// The file name with its extension ("a/b/c.txt" gives "c.txt"); "" for a folder path.
    static PLTX::PltxUnicodeString GetName(const PLTX::PltxUnicodeString& path);
    /// The file name without folder and extension ("a/b/c.txt" gives "c").
    static PLTX::PltxUnicodeString GetTitle(const PLTX::PltxUnicodeString& path);
    /// The extension with its dot ("a/b/c.txt" gives ".txt"); "" when the name has no dot.
    static PLTX::PltxUnicodeString GetExt(const PLTX::PltxUnicodeString& path);
    /// The path with its extension replaced by `ext` (given with or without its dot); an empty
    /// `ext` removes the extension. A path that names a folder is returned unchanged.
    static PLTX::PltxUnicodeString ChangeExt(const PLTX::PltxUnicodeString& path,
                                             const PLTX::PltxUnicodeString& ext);
    /// Splits a path into folder (with trailing "/"), title and extension (with its dot);
    /// the three concatenated give the path back.
    static void SplitPath(const PLTX::PltxUnicodeString& path,
                          PLTX::PltxUnicodeString& dir,
                          PLTX::PltxUnicodeString& title,
                          PLTX::PltxUnicodeString& ext);

    /// `relative` resolved against the folder `base`: "." steps vanish and each ".." step
    /// leaves one folder (never above "/"); an absolute `relative` stands on its own. The text
    /// alone is worked on (a relative base stays relative, leading ".." steps stay); the result
    /// ends with "/" when its last step names a folder ("/", ".", ".." or an empty name).
    static PLTX::PltxUnicodeString GetAbsolutePath(const PLTX::PltxUnicodeString& base,
                                                   const PLTX::PltxUnicodeString& relative);
    /// The temporary folder, `$TMPDIR` or else "/tmp", with a trailing "/".
    static PLTX::PltxUnicodeString GetTemporaryPath();
    /// The folder, with a trailing "/", of the loaded shared library `name` ("KoBase" finds
    /// "libKoBase.so"; "libKoBase.so" and "KoBase.so" are accepted too); "" when no loaded
    /// library has that name.
    static PLTX::PltxUnicodeString GetModulePath(const PLTX::PltxUnicodeString& name);

    /// Appends to `paths` the path of every file in `folder` whose extension equals `ext`
    /// without regard to case (`ext` with or without its dot; empty finds nothing); with
    /// `recursive` the subfolders too (links to folders are not entered). Files of a folder
    /// come in name order, before those of its subfolders. True when it appended any.
    static bool FindFileExtPaths(const PLTX::PltxUnicodeString& folder,
                                 const PLTX::PltxUnicodeString& ext,
                                 PLTX::PltxList<PLTX::PltxUnicodeString>& paths,
                                 bool recursive);
    /// The path of the first file `FindFileExtPaths` would append, found without listing the
    /// folders that would come after it; "" when there is none.
    static PLTX::PltxUnicodeString FindFirstFileExtPath(const PLTX::PltxUnicodeString& folder,
                                                        const PLTX::PltxUnicodeString& ext,
                                                        bool recursive);
    /// As above, appending to an array.
    static bool FindFileExtPaths(const PLTX::PltxUnicodeString& folder,
                                 const PLTX::PltxUnicodeString& ext,
                                 PLTX::PltxArray<PLTX::PltxUnicodeString>& paths,
                                 bool recursive);
    /// Appends the path of every file below `folder`, its subfolders' too, in the order
    /// `FindFileExtPaths` gives them. True when it appended any.
    static bool FindFilePathsBelow(const PLTX::PltxUnicodeString& folder,
                                   PLTX::PltxArray<PLTX::PltxUnicodeString>& paths);
};

} // namespace QZR
