#pragma once

#include <string>

namespace gavrona::browser
{

/// Text crossing between the plug-in (UTF-8) and the script engine, which keeps characters
/// beyond the Basic Multilingual Plane as surrogate pairs of three bytes each (CESU-8).
class ScriptText
{
public:
    ScriptText() = delete;

    /// The script engine's form of UTF-8 text: every four-byte sequence becomes its surrogate
    /// pair; all other bytes are kept.
    static std::string fromUtf8(const std::string& utf8);

    /// UTF-8 of the script engine's text: a surrogate pair becomes one four-byte sequence, a lone
    /// surrogate becomes U+FFFD; all other bytes are kept.
    static std::string toUtf8(const std::string& scriptText);

    /// The script engine's form of bytes that are no UTF-8 text: one character per byte, the
    /// byte's value as its code (0 to 255), so that the page reads every byte back.
    static std::string fromBytes(const std::string& bytes);

    /// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or codes beyond
    /// U+10FFFF).
    static bool isUtf8(const std::string& bytes);
};

} // namespace gavrona::browser
