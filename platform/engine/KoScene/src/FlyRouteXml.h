#pragma once

// Attribute reading and writing shared by the route file classes.
#include <KoBase/PltxNumberText.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoToolkit/QZMarkup.h>
#include <cmath>
#include <optional>
#include <string>

namespace QZR::FlyRouteXml
{
/// The names of a stop's elements and attributes, made once: every stop read or written uses
/// each of them. Attributes are read by their UTF-8 names.
namespace StopNames
{
inline const PLTX::PltxUnicodeString kRouteStop("RouteStop");
inline const PLTX::PltxUnicodeString kCamera("Camera");
inline const PLTX::PltxUnicodeString kName("name");
inline constexpr char kSpeed[] = "speed";
inline constexpr char kWaitTime[] = "waitTime";
inline constexpr char kDuration[] = "duration";
inline constexpr char kExcluded[] = "excluded";
inline constexpr char kTurnTime[] = "turnTime";
inline constexpr char kSlowTurning[] = "slowTurning";
inline constexpr char kAngularSpeed[] = "angularSpeed";
inline constexpr char kLongitude[] = "longitude";
inline constexpr char kLatitude[] = "latitude";
inline constexpr char kAltitude[] = "altitude";
inline constexpr char kTilt[] = "tilt";
inline constexpr char kHeading[] = "heading";
inline constexpr char kReserved[] = "reserved";
inline constexpr char kAltitudeMode[] = "altitudeMode";
inline constexpr char kSecondAltitude[] = "secondAltitude";
} // namespace StopNames

/// Reads a number attribute of the main element into `value`: absent keeps it; false for text
/// that is not wholly one finite number. The text is read as it stands in the document, with no
/// engine string made for it.
inline bool ReadNumber(const QZMarkup& markup, const char* name, double& value)
{
    const std::string text = markup.GetAttribUtf8(name);
    if (text.empty())
        return true;
    const std::optional<double> parsed = PLTX::ReadWholeNumber(std::string_view(text));
    if (!parsed || !std::isfinite(*parsed))
        return false;
    value = *parsed;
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
    const std::string text = markup.GetAttribUtf8(name);
    if (text.empty())
        return true;
    if (text != "1" && text != "0")
        return false;
    value = text == "1";
    return true;
}

inline void WriteNumber(QZMarkup& markup, const char* name, double value)
{
    markup.SetAttrib(PLTX::PltxUnicodeString(name), PLTX::PltxUnicodeString::From(value));
}

inline void WriteInteger(QZMarkup& markup, const char* name, int value)
{
    markup.SetAttrib(PLTX::PltxUnicodeString(name),
                     PLTX::PltxUnicodeString::From(static_cast<long long>(value)));
}

inline void WriteFlag(QZMarkup& markup, const char* name, bool value)
{
    markup.SetAttrib(PLTX::PltxUnicodeString(name), value ? "1" : "0");
}
} // namespace QZR::FlyRouteXml
