#pragma once

#include "SystemSupport.h"

#include <KoBase/PltxUnicodeString.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace gavrona::testsupport
{
/// UTF-8 text as an engine string.
inline PLTX::PltxUnicodeString u(const std::string& text)
{
    PLTX::PltxUnicodeString result;
    result.FromStd(text);
    return result;
}

/// The whole content of a file; empty when it cannot be read.
inline std::string readText(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

/// Replaces a file's content with the text, making its folder first; false when it cannot.
inline bool writeText(const std::filesystem::path& file, const std::string& text)
{
    std::error_code error;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << text;
    return static_cast<bool>(stream.flush());
}

/// A cache configuration with the given children of its root.
inline std::string configue(const std::string& children, const std::string& root = "GavronaCache")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + ">" + children + "</" + root +
           ">\n";
}

} // namespace gavrona::testsupport
