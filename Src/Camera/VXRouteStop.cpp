/*
 * Exposes one engine route stop to page script and converts its camera between page degrees and
 * engine radians. The constructor binds properties to EngineRows adapters, each named after the
 * engine getter or setter and the script name that a refusal is logged under. The wrapper owns a
 * stop it makes until HandOver, which drops that ownership and holds the list instead. A camera
 * that is set is first brought into range in degrees with BringIntoRange and only then converted.
 * Finite angles are therefore wrapped or clamped rather than refused.
 */
#include "Camera/VXRouteStop.h"

#include "Base/EngineCodes.h"
#include "Camera/VXCamera.h"
#include "Conversions.h"
#include "Styles/VXGeoStyle3D.h"

#include <KoBase3D/QZMathEngine.h>
#include <KoToolkit/QZLogFile.h>
#include <algorithm>
#include <boost/make_shared.hpp>
#include <cmath>

namespace
{
// The script names of the values a route file keeps for a stop, as their refusals name them.
// Says whose name refused a text, as routes and stops share the property's name.
constexpr char kName[] = "Name of a route stop";
constexpr char kSpeed[] = "Speed";
constexpr char kWaitTime[] = "WaitTime";
constexpr char kDuration[] = "Duration";
constexpr char kTurnTime[] = "TurnTime";
constexpr char kAngularSpeed[] = "AngularSpeed";

bool IsPlane()
{
    // This is a process-wide static in the math engine, not a property of the stop, so every stop
    // follows the same setting.
    return QZR::QZMathEngine::m_msSceneType == EngineCodes::kPlaneSceneType;
}

// Longitude and latitude are converted unless the scene is a plane.
double PlaceFactor(double factor)
{
    // In a plane scene the factor 1 leaves coordinates unchanged; tilt and heading are converted
    // either way.
    return IsPlane() ? 1.0 : factor;
}

// The angle less whole turns, from minus half a turn to below half a turn.
double WrappedAroundZero(double angle, double turn)
{
    // std::remainder gives -turn/2 to turn/2 inclusive and moves the +turn/2 end to the minus
    // side. With turn 360, 180 becomes -180 and 190 becomes -170.
    const double rest = std::remainder(angle, turn);
    return rest >= turn / 2.0 ? rest - turn : rest;
}

// The angle less whole turns, from 0 to below a turn.
double WrappedFromZero(double angle, double turn)
{
    // fmod keeps the sign of the angle, so with turn 360, -90 gives -90 and is lifted to 270.
    const double rest = std::fmod(angle, turn);
    const double up = rest < 0.0 ? rest + turn : rest;
    // A negative rest too small to count rounds up to a whole turn.
    return up < turn ? up : 0.0;
}
} // namespace

VXRouteStop::VXRouteStop() : VXRouteStop(nullptr, {})
{
    m_stop.Reset(new QZR::QZFlyRouteStop());
    m_stop.SetOwned(true);
}

VXRouteStop::VXRouteStop(QZR::QZFlyRouteStop* stop,
                         const boost::shared_ptr<const FB::JSAPI>& holder)
    : m_holder(holder), m_stop(stop, false)
{
    using S = VXRouteStop;
    using E = QZR::QZFlyRouteStop;
    registerClassMembers<S>(
        [](auto& r)
        {
            // Name, speed, style and camera.
            r.GetSet("Name",
                     &S::Read<&E::GetStopName, &UnicodeToStdString>,
                     &S::WriteXmlText<&E::SetStopName, kName, &StdStringToUnicode>);
            r.GetSet("Speed", &S::Read<&E::GetSpeed>, &S::WriteFinite<&E::SetSpeed, kSpeed>);
            r.GetSet("Style", &S::GetStyle, &S::SetStyle);
            r.GetSet("Camera", &S::GetCamera, &S::SetCamera);
            // Times and turning.
            r.GetSet(
                "WaitTime", &S::Read<&E::GetWaitTime>, &S::WriteFinite<&E::SetWaitTime, kWaitTime>);
            r.GetSet("Duration",
                     &S::Read<&E::GetDurationTime>,
                     &S::WriteFinite<&E::SetDurationTime, kDuration>);
            r.Get("RotationDuration", &S::Read<&E::GetRotationTime>);
            r.GetSet("IsExcluded", &S::Read<&E::IsExcluded>, &S::Write<&E::SetExcluded>);
            r.GetSet(
                "TurnTime", &S::Read<&E::GetTurnTime>, &S::WriteFinite<&E::SetTurnTime, kTurnTime>);
            r.GetSet("IsSlowTurning", &S::Read<&E::IsTurnSlowly>, &S::Write<&E::SetTurnSlowly>);
            r.GetSet("AngularSpeed",
                     &S::Read<&E::GetAngularSpeed>,
                     &S::WriteFinite<&E::SetAngularSpeed, kAngularSpeed>);
            // The way on, as the route works it out.
            r.Get("AlongRouteHeading", &S::Read<&E::GetAlongRouteHeading>);
            r.Get("DistanceToNextStop", &S::Read<&E::GetDistance>);
            // This reads the same engine getter as "Duration", without a setter.
            r.Get("DurationToNextStop", &S::Read<&E::GetDurationTime>);
            r.Get("CompleteRouteTurnBegin", &S::Read<&E::GetTurnStart>);
            r.Get("CompleteRouteTurnEnd", &S::Read<&E::GetTurnEnd>);
            // XML.
            r.Method("ToXML", &S::Read<&E::ToXML, &UnicodeToStdString>);
            r.Method("FromXML", &S::FromXML);
        });
}

VXRouteStop::~VXRouteStop() = default;

void VXRouteStop::HandOver(const boost::shared_ptr<const FB::JSAPI>& list)
{
    m_stop.SetOwned(false);
    m_holder = list;
}

// A new style view over the stop's own engine style, with auto-release turned off and this wrapper
// as its holder, so the view keeps the stop object alive.
boost::shared_ptr<VXGeoStyle3D> VXRouteStop::GetStyle() const
{
    const QZR::QZFlyRouteStop* stop = m_stop.Get();
    if (!stop)
        return {};
    auto style = boost::make_shared<VXGeoStyle3D>();
    style->SetQZStyle(stop->GetStyle3D());
    style->SetAutoRelease(false);
    style->SetHolder(shared_from_this());
    return style;
}

void VXRouteStop::SetStyle(const boost::shared_ptr<VXGeoStyle3D>& style)
{
    QZR::QZFlyRouteStop* stop = m_stop.Get();
    if (stop && style)
        stop->SetStyle3D(style->GetQZStyle());
}

boost::shared_ptr<VXCamera> VXRouteStop::GetCamera() const
{
    const QZR::QZFlyRouteStop* stop = m_stop.Get();
    if (!stop)
        return {};
    auto camera = boost::make_shared<VXCamera>();
    QZR::QZCameraState& state = camera->GetCameraState();
    // The record is copied first; only the copy is turned into degrees, and the engine stop is not
    // touched.
    state = *stop->GetCamera();
    state.dTilt *= EngineCodes::kRadiansToDegrees;
    state.dHeading *= EngineCodes::kRadiansToDegrees;
    state.dLongitude *= PlaceFactor(EngineCodes::kRadiansToDegrees);
    state.dLatitude *= PlaceFactor(EngineCodes::kRadiansToDegrees);
    return camera;
}

bool VXRouteStop::BringIntoRange(QZR::QZCameraState& camera, double halfTurn)
{
    // All seven numbers are tested before any is changed, so a false return leaves the camera
    // exactly as given.
    for (double number : {camera.dLongitude,
                          camera.dLatitude,
                          camera.dAltitude,
                          camera.dTilt,
                          camera.dHeading,
                          camera.dReserved,
                          camera.dSecondAltitude})
    {
        if (!std::isfinite(number))
            return false;
    }
    // With halfTurn 180: heading -90 becomes 270, tilt 200 becomes 180, longitude 190 becomes -170
    // and latitude 100 becomes 90.
    const double turn = 2.0 * halfTurn;
    camera.dHeading = WrappedFromZero(camera.dHeading, turn);
    camera.dTilt = std::clamp(camera.dTilt, 0.0, halfTurn);
    if (!IsPlane())
    {
        camera.dLongitude = WrappedAroundZero(camera.dLongitude, turn);
        camera.dLatitude = std::clamp(camera.dLatitude, -halfTurn / 2.0, halfTurn / 2.0);
    }
    return true;
}

void VXRouteStop::SetCamera(const boost::shared_ptr<VXCamera>& camera)
{
    QZR::QZFlyRouteStop* stop = m_stop.Get();
    if (!stop || !camera)
        return;
    QZR::QZCameraState state = camera->GetCameraState();
    // The copy's second altitude takes the altitude before the range test; the caller's camera is
    // untouched.
    state.dSecondAltitude = state.dAltitude;
    // The range is applied in degrees, before conversion.
    if (!BringIntoRange(state, 180.0))
    {
        QZ_LOG(300,
               PLTX::PltxUnicodeString(
                   "Camera: a number of the camera is not finite; the stop keeps its camera"));
        return;
    }
    state.dTilt *= EngineCodes::kDegreesToRadians;
    state.dHeading *= EngineCodes::kDegreesToRadians;
    state.dLongitude *= PlaceFactor(EngineCodes::kDegreesToRadians);
    state.dLatitude *= PlaceFactor(EngineCodes::kDegreesToRadians);
    stop->SetCamera(&state);
}

bool VXRouteStop::FromXML(const std::string& xml)
{
    QZR::QZFlyRouteStop* stop = m_stop.Get();
    // False without a stop; otherwise the engine's result.
    return stop && stop->FromXML(StdStringToUnicode(xml));
}
