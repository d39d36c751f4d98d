#pragma once

#include <string>
#include <windows.h>

namespace win32
{
/// UTF-8 text of a null-terminated UTF-16 text; invalid units become U+FFFD.
std::string ToUtf8(LPCWSTR text);
/// Records a call in the engine's call journal.
void Record(const std::string& entry);
} // namespace win32
