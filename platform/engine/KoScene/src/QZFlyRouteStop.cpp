/*
 * A route stop holding its camera, speed, wait, optional fixed duration and exclusion flag, plus
 * the values its route works out for it. Each setter tells the owning list, which takes a new
 * revision and marks the route stale. The getters for worked-out values ask the list to bring the
 * route up to date first, so recalculation happens lazily, only when a value is read. SetWorkedOut
 * and SetWorkedOutDuration are the route's path for writing results and notify nothing. Reading
 * XML fills locals, checks the camera angles, and only then commits.
 */
#include "FlyRouteXml.h"

#include <KoBase3D/QZMathEngine.h>
#include <KoScene/QZFlyRouteStop.h>
#include <KoScene/QZFlyRouteStops.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZStyle.h>
#include <cmath>

namespace QZR
{
using namespace FlyRouteXml;
using namespace FlyRouteXml::StopNames;
using namespace FlyRouteXml::CameraNames;

namespace
{
// The name of the first camera angle outside its range in radians, or null when all lie within:
// longitude, tilt and heading -2π to 2π, latitude -π/2 to π/2; longitude and latitude are plain
// coordinates in a planar scene.
const char* AngleOutOfRange(const QZCameraState& camera)
{
    // 2π, one full turn in radians.
    constexpr double kTurn = 6.283185307179586;
    // In a planar scene, longitude and latitude are plain coordinates, so only tilt and heading
    // are checked.
    const bool globe = QZMathEngine::m_msSceneType != 2;
    if (globe && std::fabs(camera.dLongitude) > kTurn)
        return kLongitude;
    // kTurn / 4.0 is π/2, the latitude limit.
    if (globe && std::fabs(camera.dLatitude) > kTurn / 4.0)
        return kLatitude;
    if (std::fabs(camera.dTilt) > kTurn)
        return kTilt;
    if (std::fabs(camera.dHeading) > kTurn)
        return kHeading;
    return nullptr;
}
} // namespace

// Each stop owns its own style.
QZFlyRouteStop::QZFlyRouteStop() : m_style(std::make_unique<QZStyle>()) {}

QZFlyRouteStop::~QZFlyRouteStop() = default;

void QZFlyRouteStop::SetSpeed(double speed)
{
    m_speed = speed;
    // Every setter below tells the list, so the route is worked out again before its values are
    // read next.
    Changed();
}

void QZFlyRouteStop::SetWaitTime(double seconds)
{
    m_waitTime = seconds;
    Changed();
}

double QZFlyRouteStop::GetDurationTime() const
{
    // Each getter of a worked-out value first lets a stale route recalculate; a stop in no list
    // returns whatever was last stored.
    WorkOut();
    return m_duration;
}

double QZFlyRouteStop::GetRotationTime() const
{
    WorkOut();
    return m_rotationTime;
}

double QZFlyRouteStop::GetAlongRouteHeading() const
{
    WorkOut();
    return m_alongHeading;
}

double QZFlyRouteStop::GetDistance() const
{
    WorkOut();
    return m_distance;
}

double QZFlyRouteStop::GetTurnStart() const
{
    WorkOut();
    return m_turnStart;
}

double QZFlyRouteStop::GetTurnEnd() const
{
    WorkOut();
    return m_turnEnd;
}

void QZFlyRouteStop::SetStyle3D(const QZStyle* style)
{
    // The style is copied in, and copying the stop's own style onto itself is skipped.
    if (style && style != m_style.get())
        *m_style = *style;
}

void QZFlyRouteStop::SetCamera(const QZCameraState* camera)
{
    // A null camera is ignored; otherwise the state is copied.
    if (!camera)
        return;
    m_camera = *camera;
    Changed();
}

void QZFlyRouteStop::SetDurationTime(double seconds)
{
    // A positive value fixes the duration: SetDurationTime(8) keeps 8 through recalculations,
    // while 0 or less hands the duration back to the route to work out.
    m_durationFixed = seconds > 0.0;
    m_duration = m_durationFixed ? seconds : 0.0;
    Changed();
}

void QZFlyRouteStop::SetExcluded(bool excluded)
{
    m_excluded = excluded;
    Changed();
}

void QZFlyRouteStop::SetAngularSpeed(double degreesPerSecond)
{
    m_angularSpeed = degreesPerSecond;
    Changed();
}

// Called while the route works itself out, so nothing is notified; telling the list would mark the
// route stale again and take a new revision.
void QZFlyRouteStop::SetWorkedOut(
    double distance, double heading, double rotation, double start, double end)
{
    m_distance = distance;
    m_alongHeading = heading;
    m_rotationTime = rotation;
    m_turnStart = start;
    m_turnEnd = end;
}

void QZFlyRouteStop::SetWorkedOutDuration(double seconds)
{
    // A fixed duration is left as set.
    if (!m_durationFixed)
        m_duration = seconds;
}

void QZFlyRouteStop::Changed()
{
    // A stop in no list has no one to tell.
    if (m_list)
        m_list->Changed();
}

void QZFlyRouteStop::WorkOut() const
{
    if (m_list)
        m_list->WorkOut();
}

PLTX::PltxUnicodeString QZFlyRouteStop::ToXML() const
{
    QZMarkup markup;
    // Returns an empty string when any part fails to write.
    return WriteElement(markup) ? markup.GetDoc() : PLTX::PltxUnicodeString();
}

bool QZFlyRouteStop::FromXML(const PLTX::PltxUnicodeString& xml)
{
    // The stop is left unchanged when reading fails.
    QZMarkup markup;
    // A text that does not read is told by the markup's own record.
    if (!markup.SetDoc(xml))
        return false;
    if (!markup.FindElem(kRouteStop))
    {
        QZ_LOG(400, PLTX::PltxUnicodeString("a route stop's XML is no \"RouteStop\" document"));
        return false;
    }
    return ReadNotingUnknown([&](UnknownElements& unknown)
                             { return ReadElement(markup, unknown); });
}

bool QZFlyRouteStop::WriteElement(QZMarkup& markup) const
{
    // Only a fixed duration is written; 0 stands for a worked-out one, which matches the read's
    // test of duration > 0.
    if (!markup.AddElem(kRouteStop) || !WriteAttrib(markup, kName, m_name) ||
        !WriteNumber(markup, kSpeed, m_speed) || !WriteNumber(markup, kWaitTime, m_waitTime) ||
        !WriteNumber(markup, kDuration, m_durationFixed ? m_duration : 0.0) ||
        !WriteFlag(markup, kExcluded, m_excluded) || !WriteNumber(markup, kTurnTime, m_turnTime) ||
        !WriteFlag(markup, kSlowTurning, m_turnSlowly) ||
        !WriteNumber(markup, kAngularSpeed, m_angularSpeed))
        return false;
    markup.IntoElem();
    // The camera goes in as a child element holding its fields as attributes.
    const bool written = markup.AddElem(kCamera) &&
                         WriteNumber(markup, kLongitude, m_camera.dLongitude) &&
                         WriteNumber(markup, kLatitude, m_camera.dLatitude) &&
                         WriteNumber(markup, kAltitude, m_camera.dAltitude) &&
                         WriteNumber(markup, kTilt, m_camera.dTilt) &&
                         WriteNumber(markup, kHeading, m_camera.dHeading) &&
                         WriteNumber(markup, kReserved, m_camera.dReserved) &&
                         WriteInteger(markup, kAltitudeMode, m_camera.nAltitudeMode) &&
                         WriteNumber(markup, kSecondAltitude, m_camera.dSecondAltitude);
    markup.OutOfElem();
    return written;
}

bool QZFlyRouteStop::ReadElement(QZMarkup& markup, UnknownElements& unknown)
{
    // Everything is read into locals so that a failure leaves the stop as it was.
    double speed = 0.0;
    double waitTime = 0.0;
    double duration = 0.0;
    bool excluded = false;
    double turnTime = 0.0;
    bool slowTurning = false;
    double angularSpeed = 0.0;
    bool read = ReadNumber(markup, kSpeed, speed) && ReadNumber(markup, kWaitTime, waitTime) &&
                ReadNumber(markup, kDuration, duration) && ReadFlag(markup, kExcluded, excluded) &&
                ReadNumber(markup, kTurnTime, turnTime) &&
                ReadFlag(markup, kSlowTurning, slowTurning) &&
                ReadNumber(markup, kAngularSpeed, angularSpeed);
    const PLTX::PltxUnicodeString name = markup.GetAttrib(kName);
    QZCameraState camera;
    if (read && markup.IntoElem())
    {
        // The first "Camera" is the stop's; any other element is no part of the format.
        if (unknown.FindNext(markup, kCamera, kRouteStop))
        {
            read = ReadNumber(markup, kLongitude, camera.dLongitude) &&
                   ReadNumber(markup, kLatitude, camera.dLatitude) &&
                   ReadNumber(markup, kAltitude, camera.dAltitude) &&
                   ReadNumber(markup, kTilt, camera.dTilt) &&
                   ReadNumber(markup, kHeading, camera.dHeading) &&
                   ReadNumber(markup, kReserved, camera.dReserved) &&
                   ReadInteger(markup, kAltitudeMode, camera.nAltitudeMode) &&
                   ReadNumber(markup, kSecondAltitude, camera.dSecondAltitude);
            // Anything nested inside Camera is noted as unknown.
            if (markup.IntoElem())
            {
                unknown.NoteRest(markup, kCamera);
                markup.OutOfElem();
            }
            // Elements after the Camera, within the stop, are noted as unknown.
            unknown.NoteRest(markup, kRouteStop);
        }
        markup.OutOfElem();
    }
    // A stop with no Camera element still reads, keeping a default camera.
    if (!read)
    {
        QZ_LOG(400, PLTX::PltxUnicodeString("a route stop holds a value that is no number"));
        return false;
    }
    // Angles are checked after parsing, so a heading of 7.0, which is above 2π, refuses the stop.
    if (const char* angle = AngleOutOfRange(camera))
    {
        QZ_LOG(400,
               PLTX::PltxUnicodeString("a route stop's camera ") + PLTX::PltxUnicodeString(angle) +
                   PLTX::PltxUnicodeString(" is out of range for radians"));
        return false;
    }
    m_name = name;
    m_speed = speed;
    m_waitTime = waitTime;
    m_durationFixed = duration > 0.0;
    m_duration = m_durationFixed ? duration : 0.0;
    m_excluded = excluded;
    m_turnTime = turnTime;
    m_turnSlowly = slowTurning;
    m_angularSpeed = angularSpeed;
    m_camera = camera;
    // Tells the list, so the route is recalculated with the new values.
    Changed();
    return true;
}

} // namespace QZR
