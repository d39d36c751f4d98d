#pragma once

// Attribute reading and writing shared by the route file classes.
#include <KoBase/PltxUnicodeString.h>
#include <KoToolkit/QZMarkup.h>
#include <cmath>
#include <cstdlib>
#include <string>

namespace QZR::FlyRouteXml
{
/// Reads a number attribute of the main element into `value`: absent keeps it; false for text
/// that is not wholly one finite number.
inline bool ReadNumber(const QZMarkup& markup, const char* name, double& value)
{
    const std::string text = markup.GetAttrib(name).ToStd();
    if (text.empty())
        return true;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

/// As `ReadNumber` for an integer attribute in the range of int.
inline bool ReadInteger(const QZMarkup& markup, const char* name, int& value)
{
    double number = value;
    if (!ReadNumber(markup, name, number) || number != std::floor(number) ||
        number < -2147483648.0 || number > 2147483647.0)
        return false;
    value = static_cast<int>(number);
    return true;
}

/// Reads a flag attribute ("1" or "0"): absent keeps it; false for other text.
inline bool ReadFlag(const QZMarkup& markup, const char* name, bool& value)
{
    const PLTX::PltxUnicodeString text = markup.GetAttrib(name);
    if (text.IsEmpty())
        return true;
    if (text != PLTX::PltxUnicodeString("1") && text != PLTX::PltxUnicodeString("0"))
        return false;
    value = text == PLTX::PltxUnicodeString("1");
    return true;
}

inline void WriteNumber(QZMarkup& markup, const char* name, double value)
{
    markup.SetAttrib(name, PLTX::PltxUnicodeString::From(value));
}

inline void WriteInteger(QZMarkup& markup, const char* name, int value)
{
    markup.SetAttrib(name, PLTX::PltxUnicodeString::From(static_cast<long long>(value)));
}

inline void WriteFlag(QZMarkup& markup, const char* name, bool value)
{
    markup.SetAttrib(name, value ? "1" : "0");
}
} // namespace QZR::FlyRouteXml
