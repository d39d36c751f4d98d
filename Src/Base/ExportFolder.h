#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <cstdint>
#include <functional>
#include <string>

class PageOrigin;

/// Most bytes one folder of the exports folder (an origin's, or "local") holds: 100 MiB, the
/// sizes of the regular files in it and its subfolders, links not followed. Pages cannot free
/// room; the user does, by removing files.
constexpr uint64_t kMaxExportFolderBytes = 100ull * 1024 * 1024;

/// Writes the engine's bytes of one file to `temporary`, a path no page can name, for the file
/// `file` (whose extension may tell the writer the file's type). False when nothing whole was
/// written; the writer logs why.
using ExportFileWriter = std::function<bool(const PLTX::PltxUnicodeString& file,
                                            const PLTX::PltxUnicodeString& temporary)>;

/// Writes the file a page of `origin` names `name` (as the page gave it, UTF-8) through `call`
/// (its script name, "ToFile" and the like) into the page's own folder of the exports folder
/// (BuildExportPath), within kMaxExportFolderBytes: `write` writes it to a temporary file, which
/// takes the name only when the folder then holds at most the bound, counting the new file in
/// place of an earlier one of that name. Concurrent writes of the process are measured one at a
/// time.
///
/// False when the name is refused, when the folder cannot be made, when the write would take the
/// folder past its bound (also when it is full already, before anything is written), and when
/// `write` fails: then nothing of the write remains and the folder's files are as they were. Each
/// refusal leaves one log record that names `call` and `name`, the bound's naming the bound.
bool WriteExportFile(const PageOrigin& origin,
                     const char* call,
                     const std::string& name,
                     const ExportFileWriter& write);
