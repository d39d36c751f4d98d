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
/// each of them.
namespace StopNames
{
inline const PLTX::PltxUnicodeString kRouteStop("RouteStop");
inline const PLTX::PltxUnicodeString kCamera("Camera");
inline const PLTX::PltxUnicodeString kName("name");
inline const PLTX::PltxUnicodeString kSpeed("speed");
inline const PLTX::PltxUnicodeString kWaitTime("waitTime");
inline const PLTX::PltxUnicodeString kDuration("duration");
inline const PLTX::PltxUnicodeString kExcluded("excluded");
inline const PLTX::PltxUnicodeString kTurnTime("turnTime");
inline const PLTX::PltxUnicodeString kSlowTurning("slowTurning");
inline const PLTX::PltxUnicodeString kAngularSpeed("angularSpeed");
inline const PLTX::PltxUnicodeString kLongitude("longitude");
inline const PLTX::PltxUnicodeString kLatitude("latitude");
inline const PLTX::PltxUnicodeString kAltitude("altitude");
inline const PLTX::PltxUnicodeString kTilt("tilt");
inline const PLTX::PltxUnicodeString kHeading("heading");
inline const PLTX::PltxUnicodeString kReserved("reserved");
inline const PLTX::PltxUnicodeString kAltitudeMode("altitudeMode");
inline const PLTX::PltxUnicodeString kSecondAltitude("secondAltitude");
} // namespace StopNames

/// Reads a number attribute of the main element into `value`: absent keeps it; false for text
/// that is not wholly one finite number.
inline bool ReadNumber(const QZMarkup& markup, const PLTX::PltxUnicodeString& name, double& value)
{
    const PLTX::PltxUnicodeString text = markup.GetAttrib(name);
    if (text.IsEmpty())
        return true;
    const std::optional<double> parsed = PLTX::ReadWholeNumber(text.str());
    if (!parsed || !std::isfinite(*parsed))
        return false;
    value = *parsed;
    return true;
}

/// As `ReadNumber` for an integer attribute in the range of int.
inline bool ReadInteger(const QZMarkup& markup, const PLTX::PltxUnicodeString& name, int& value)
{
    double number = value;
    if (!ReadNumber(markup, name, number) || number != std::floor(number) ||
        number < -2147483648.0 || number > 2147483647.0)
        return false;
    value = static_cast<int>(number);
    return true;
}

/// Reads a flag attribute ("1" or "0"): absent keeps it; false for other text.
inline bool ReadFlag(const QZMarkup& markup, const PLTX::PltxUnicodeString& name, bool& value)
{
    const PLTX::PltxUnicodeString text = markup.GetAttrib(name);
    if (text.IsEmpty())
        return true;
    if (text != PLTX::PltxUnicodeString("1") && text != PLTX::PltxUnicodeString("0"))
        return false;
    value = text == PLTX::PltxUnicodeString("1");
    return true;
}

inline void WriteNumber(QZMarkup& markup, const PLTX::PltxUnicodeString& name, double value)
{
    markup.SetAttrib(name, PLTX::PltxUnicodeString::From(value));
}

inline void WriteInteger(QZMarkup& markup, const PLTX::PltxUnicodeString& name, int value)
{
    markup.SetAttrib(name, PLTX::PltxUnicodeString::From(static_cast<long long>(value)));
}

inline void WriteFlag(QZMarkup& markup, const PLTX::PltxUnicodeString& name, bool value)
{
    markup.SetAttrib(name, value ? "1" : "0");
}
} // namespace QZR::FlyRouteXml
