#pragma once

// Attribute reading and writing shared by the route file classes.
#include <KoBase/PltxNumberText.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZMarkup.h>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace QZR::FlyRouteXml
{
// The route file format: one namespace per element, its name first, then its attributes, each
// with its meaning and unit. The page authors' reference prints this format from here, so every
// name the readers and writers use is one of these.

/// The root of a route file ("fpf") and of a route list's XML; holds "FlyRoute" elements.
namespace ListNames
{
inline constexpr char kRoutes[] = "FlyRoutes";
/// "1"; absent reads as "1", any other version is refused.
inline constexpr char kVersion[] = "version";
/// The index of the current route, from 0; an index outside the routes makes the first current.
inline constexpr char kCurrent[] = "current";
/// The camera's distance along x, in metres.
inline constexpr char kCameraDistanceX[] = "cameraDistanceX";
/// The camera's distance along y, in metres.
inline constexpr char kCameraDistanceY[] = "cameraDistanceY";
/// The camera's distance along z, in metres.
inline constexpr char kCameraDistanceZ[] = "cameraDistanceZ";
} // namespace ListNames

/// One route, the whole document of a route's "ToXML"; holds "RouteStop" elements.
namespace RouteNames
{
inline constexpr char kRoute[] = "FlyRoute";
/// The route's name.
inline constexpr char kName[] = "name";
/// Metres per second (scene units per second in a planar scene) for stops without a speed of
/// their own; 100 when absent.
inline constexpr char kSpeed[] = "speed";
/// Flag: the route's "IsStopsVisible"; "1" when absent.
inline constexpr char kStopsVisible[] = "stopsVisible";
/// Flag: the route's "IsLinesVisible"; "1" when absent.
inline constexpr char kLinesVisible[] = "linesVisible";
/// Flag: the route's "IsAltitudeFixed".
inline constexpr char kAltitudeFixed[] = "altitudeFixed";
/// Flag: the route's "IsHeadingFixed".
inline constexpr char kHeadingFixed[] = "headingFixed";
/// Flag: the route's "IsTiltFixed".
inline constexpr char kTiltFixed[] = "tiltFixed";
/// Flag: the route's "IsFlyingLoop": the tour starts again after the last stop.
inline constexpr char kLoop[] = "loop";
/// Flag: the route's "IsFlyAlongTheRoute".
inline constexpr char kAlongRoute[] = "alongRoute";
/// The index of the stop a tour starts at, from 0.
inline constexpr char kStartStop[] = "startStop";
} // namespace RouteNames

/// One stop, the whole document of a stop's "ToXML"; holds one "Camera" element.
namespace StopNames
{
inline constexpr char kRouteStop[] = "RouteStop";
/// The stop's name.
inline constexpr char kName[] = "name";
/// Metres per second towards the next stop; 0 takes the route's speed.
inline constexpr char kSpeed[] = "speed";
/// Seconds the camera waits at the stop.
inline constexpr char kWaitTime[] = "waitTime";
/// Seconds of the flight to the next stop; 0 works it out from the distance and the speed.
inline constexpr char kDuration[] = "duration";
/// Flag: the stop's "IsExcluded": the tour passes the stop by.
inline constexpr char kExcluded[] = "excluded";
/// Seconds the camera takes to turn at the stop.
inline constexpr char kTurnTime[] = "turnTime";
/// Flag: the stop's "IsSlowTurning".
inline constexpr char kSlowTurning[] = "slowTurning";
/// Degrees per second the camera turns towards the next stop's heading; 0 does not turn.
inline constexpr char kAngularSpeed[] = "angularSpeed";
} // namespace StopNames

/// The stop's camera; its angles are radians. A stop whose longitude, tilt or
/// heading lies outside -2π to 2π, or whose latitude lies outside -π/2 to π/2, is refused, and
/// with it the whole document (degrees written where radians belong are caught so).
namespace CameraNames
{
inline constexpr char kCamera[] = "Camera";
/// Radians east; in a planar scene a plain x coordinate, unchecked.
inline constexpr char kLongitude[] = "longitude";
/// Radians north; in a planar scene a plain y coordinate, unchecked.
inline constexpr char kLatitude[] = "latitude";
/// Metres.
inline constexpr char kAltitude[] = "altitude";
/// Radians.
inline constexpr char kTilt[] = "tilt";
/// Radians clockwise from north.
inline constexpr char kHeading[] = "heading";
/// Kept for the engine; 0.
inline constexpr char kReserved[] = "reserved";
/// An altitude mode code (the reference's "Altitude modes").
inline constexpr char kAltitudeMode[] = "altitudeMode";
/// Metres; the altitude again.
inline constexpr char kSecondAltitude[] = "secondAltitude";
} // namespace CameraNames

/// The elements that a read of one document met inside it and that the format does not have:
/// each is skipped with all it holds, and a document read whole leaves one warning that names
/// the first of them and tells how many there were. (A document whose root is unknown is
/// refused instead.)
class UnknownElements
{
public:
    /// Notes the main element of `markup`, met inside the element `parent`.
    void Note(const QZMarkup& markup, std::string_view parent)
    {
        if (m_count++ == 0)
        {
            m_first = std::string(markup.GetTagNameUtf8());
            m_parent = std::string(parent);
        }
    }

    /// Moves to the next element of the current level named `name`, noting each other element
    /// it passes, met inside `parent`; false, having noted the rest of the level, when there is
    /// none.
    bool FindNext(QZMarkup& markup, const char* name, const char* parent)
    {
        while (markup.FindElem())
        {
            if (markup.GetTagNameUtf8() == name)
                return true;
            Note(markup, parent);
        }
        return false;
    }

    /// Notes every element of the current level after the main position, met inside `parent`.
    void NoteRest(QZMarkup& markup, const char* parent)
    {
        while (markup.FindElem())
            Note(markup, parent);
    }

    /// The one warning, when any element was noted.
    void Report() const
    {
        if (m_count == 0)
            return;
        PLTX::PltxUnicodeString record = PLTX::PltxUnicodeString("a route document's element <") +
                                         m_first.c_str() + "> inside <" + m_parent.c_str() +
                                         "> is no part of the route file format and is not read";
        if (m_count > 1)
            record += PLTX::PltxUnicodeString().Format("; %llu such elements were skipped in all",
                                                       static_cast<unsigned long long>(m_count));
        QZ_LOG(300, record);
    }

private:
    std::string m_first;
    std::string m_parent;
    uint64_t m_count = 0;
};

/// What `read` answers, given the elements to note unknown ones in; the one warning of them
/// follows when it read.
template <class Read> bool ReadNotingUnknown(Read&& read)
{
    UnknownElements unknown;
    if (!read(unknown))
        return false;
    unknown.Report();
    return true;
}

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

/// Sets an attribute of the main element; false, with a log record naming the element and the
/// attribute, when the document cannot hold the value (a text holding U+FFFE or U+FFFF, which
/// no XML document holds). A writer that meets false writes nothing.
inline bool WriteAttrib(QZMarkup& markup,
                        const PLTX::PltxUnicodeString& name,
                        const PLTX::PltxUnicodeString& value)
{
    if (markup.SetAttrib(name, value))
        return true;
    QZ_LOG(400,
           PLTX::PltxUnicodeString("a route file cannot hold the attribute \"") + name + "\" of <" +
               markup.GetTagName() + ">; nothing is written");
    return false;
}

inline bool WriteNumber(QZMarkup& markup, const char* name, double value)
{
    return WriteAttrib(markup, PLTX::PltxUnicodeString(name), PLTX::PltxUnicodeString::From(value));
}

inline bool WriteInteger(QZMarkup& markup, const char* name, int value)
{
    return WriteAttrib(markup,
                       PLTX::PltxUnicodeString(name),
                       PLTX::PltxUnicodeString::From(static_cast<long long>(value)));
}

inline bool WriteFlag(QZMarkup& markup, const char* name, bool value)
{
    return WriteAttrib(
        markup, PLTX::PltxUnicodeString(name), PLTX::PltxUnicodeString(value ? "1" : "0"));
}

} // namespace QZR::FlyRouteXml
