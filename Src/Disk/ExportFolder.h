#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <cstdint>
#include <functional>
#include <string>

class PageOrigin;

/// Most bytes one folder of the exports folder (an origin's, or "local") holds on the disk:
/// 100 MiB. Pages cannot free room; the user does, by removing files.
constexpr uint64_t kMaxExportFolderBytes = 100ull * 1024 * 1024;

/// Most bytes the whole exports folder holds on the disk, the folders of every origin together:
/// 1 GiB, so that a site whose pages come from many origins (every port of a host, every name
/// under one domain) cannot fill the disk either.
constexpr uint64_t kMaxExportsFolderBytes = 1024ull * 1024 * 1024;

/// The bounds writes keep: a page's folder's and the whole exports folder's.
struct ExportBounds
{
    uint64_t pageFolder = kMaxExportFolderBytes;
    uint64_t exportsFolder = kMaxExportsFolderBytes;
};

/// Makes later writes keep `bounds` in place of the two constants and gives those kept before;
/// for tests, which cannot fill a gibibyte.
ExportBounds SetExportBoundsForTests(const ExportBounds& bounds);

/// Writes the engine's bytes of one file to `temporary`, a path no page can name, for the file
/// `file` (whose extension may tell the writer the file's type). False when nothing whole was
/// written, with the reason in `why` for WriteExportFile's record; the writer logs nothing.
using ExportFileWriter = std::function<bool(const PLTX::PltxUnicodeString& file,
                                            const PLTX::PltxUnicodeString& temporary,
                                            PLTX::PltxUnicodeString& why)>;

/// Writes the file a page of `origin` names `name` (as the page gave it, UTF-8) through `call`
/// (its script name, "ToFile" and the like) into the page's own folder of the exports folder
/// (BuildExportPath), within both bounds: `write` writes it to a temporary file, which takes the
/// name only when the page's folder then holds at most kMaxExportFolderBytes and the exports
/// folder at most kMaxExportsFolderBytes, counting the new file in place of an earlier one of
/// that name.
///
/// A folder holds what the disk counts: every file, folder and link below it and the folder
/// itself, each by the blocks it takes and at least one block of the file system, whatever its
/// length; links are not followed. The temporaries of writes in progress are not counted (each
/// counts as the file it becomes). The writes of one process are measured one at a time; writes
/// of several processes sharing the exports folder are each measured when their file takes its
/// name, so that together they pass a bound at most by the files they write at that moment.
///
/// False when the name is refused, when the folder cannot be made, when the write would take
/// either folder past its bound (also when one is full already, before anything is written), and
/// when `write` fails: then nothing of the write remains and the folders' files are as they
/// were. Each refusal leaves one log record that names `call` and `name` and why: for a bound,
/// which bound; for a failed `write`, the reason it gave.
///
/// A temporary lies in the exports folder, in a folder of its own whose name begins with
/// ".writing-" and tells which process writes it. The first write of each process removes every
/// such folder whose process is gone (killed while it wrote), and nothing else.
bool WriteExportFile(const PageOrigin& origin,
                     const char* call,
                     const std::string& name,
                     const ExportFileWriter& write);
