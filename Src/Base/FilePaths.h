#pragma once

#include <KoBase/PltxUnicodeString.h>

/// True when a plain file (no folder, no link) is at the path, its case resolved as the file
/// functions resolve it; false for anything else and for a path that cannot be examined.
bool IsPlainFile(const PLTX::PltxUnicodeString& path);

/// The name of the folder holding a file: the text between the last two "/" of its path; "" for
/// a path without a folder.
PLTX::PltxUnicodeString FolderNameOf(const PLTX::PltxUnicodeString& path);
