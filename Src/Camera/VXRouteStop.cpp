#include "Camera/VXRouteStop.h"

#include "Base/EngineCodes.h"
#include "Camera/VXCamera.h"
#include "Conversions.h"
#include "Styles/VXGeoStyle3D.h"

#include <KoBase3D/QZMathEngine.h>
#include <boost/make_shared.hpp>

namespace
{
// Longitude and latitude are converted unless the scene is a plane.
double PlaceFactor(double factor)
{
    return QZR::QZMathEngine::m_msSceneType == EngineCodes::kPlaneSceneType ? 1.0 : factor;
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
    registerClassMembers<S>(
        [](auto& r)
        {
            // Name, speed, style and camera.
            r.GetSet("Name", &S::GetName, &S::SetName);
            r.GetSet("Speed", &S::GetSpeed, &S::SetSpeed);
            r.GetSet("Style", &S::GetStyle, &S::SetStyle);
            r.GetSet("Camera", &S::GetCamera, &S::SetCamera);
            // Times and turning.
            r.GetSet("WaitTime", &S::GetWaitTime, &S::SetWaitTime);
            r.GetSet("Duration", &S::GetDuration, &S::SetDuration);
            r.Get("RotationDuration", &S::GetRotationDuration);
            r.GetSet("IsExcluded", &S::GetIsExcluded, &S::SetIsExcluded);
            r.GetSet("TurnTime", &S::GetTurnTime, &S::SetTurnTime);
            r.GetSet("IsSlowTurning", &S::GetIsSlowTurning, &S::SetIsSlowTurning);
            r.GetSet("AngularSpeed", &S::GetAngularSpeed, &S::SetAngularSpeed);
            // The way on, as the route works it out.
            r.Get("AlongRouteHeading", &S::GetAlongRouteHeading);
            r.Get("DistanceToNextStop", &S::GetDistanceToNextStop);
            r.Get("DurationToNextStop", &S::GetDuration);
            r.Get("CompleteRouteTurnBegin", &S::GetCompleteRouteTurnBegin);
            r.Get("CompleteRouteTurnEnd", &S::GetCompleteRouteTurnEnd);
            // XML.
            r.Method("ToXML", &S::ToXML);
            r.Method("FromXML", &S::FromXML);
        });
}

VXRouteStop::~VXRouteStop() = default;

void VXRouteStop::HandOver(const boost::shared_ptr<const FB::JSAPI>& list)
{
    m_stop.SetOwned(false);
    m_holder = list;
}

std::string VXRouteStop::GetName() const
{
    const QZR::QZFlyRouteStop* stop = m_stop.Get();
    return stop ? UnicodeToStdString(stop->GetStopName()) : std::string();
}

void VXRouteStop::SetName(const std::string& name)
{
    if (QZR::QZFlyRouteStop* stop = m_stop.Get())
        stop->SetStopName(StdStringToUnicode(name));
}

double VXRouteStop::GetSpeed() const
{
    const QZR::QZFlyRouteStop* stop = m_stop.Get();
    return stop ? stop->GetSpeed() : 0.0;
}

void VXRouteStop::SetSpeed(double speed)
{
    if (QZR::QZFlyRouteStop* stop = m_stop.Get())
        stop->SetSpeed(speed);
}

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
    state = *stop->GetCamera();
    state.dTilt *= EngineCodes::kRadiansToDegrees;
    state.dHeading *= EngineCodes::kRadiansToDegrees;
    state.dLongitude *= PlaceFactor(EngineCodes::kRadiansToDegrees);
    state.dLatitude *= PlaceFactor(EngineCodes::kRadiansToDegrees);
    return camera;
}

void VXRouteStop::SetCamera(const boost::shared_ptr<VXCamera>& camera)
{
    QZR::QZFlyRouteStop* stop = m_stop.Get();
    if (!stop || !camera)
        return;
    QZR::QZCameraState state = camera->GetCameraState();
    state.dSecondAltitude = state.dAltitude;
    state.dTilt *= EngineCodes::kDegreesToRadians;
    state.dHeading *= EngineCodes::kDegreesToRadians;
    state.dLongitude *= PlaceFactor(EngineCodes::kDegreesToRadians);
    state.dLatitude *= PlaceFactor(EngineCodes::kDegreesToRadians);
    stop->SetCamera(&state);
}

double VXRouteStop::GetWaitTime() const
{
    const QZR::QZFlyRouteStop* stop = m_stop.Get();
    return stop ? stop->GetWaitTime() : 0.0;
}

void VXRouteStop::SetWaitTime(double seconds)
{
    if (QZR::QZFlyRouteStop* stop = m_stop.Get())
        stop->SetWaitTime(seconds);
}

double VXRouteStop::GetDuration() const
{
    const QZR::QZFlyRouteStop* stop = m_stop.Get();
    return stop ? stop->GetDurationTime() : 0.0;
}

void VXRouteStop::SetDuration(double seconds)
{
    if (QZR::QZFlyRouteStop* stop = m_stop.Get())
        stop->SetDurationTime(seconds);
}

double VXRouteStop::GetRotationDuration() const
{
    const QZR::QZFlyRouteStop* stop = m_stop.Get();
    return stop ? stop->GetRotationTime() : 0.0;
}

bool VXRouteStop::GetIsExcluded() const
{
    const QZR::QZFlyRouteStop* stop = m_stop.Get();
    return stop && stop->IsExcluded();
}

void VXRouteStop::SetIsExcluded(bool excluded)
{
    if (QZR::QZFlyRouteStop* stop = m_stop.Get())
        stop->SetExcluded(excluded);
}

double VXRouteStop::GetTurnTime() const
{
    const QZR::QZFlyRouteStop* stop = m_stop.Get();
    return stop ? stop->GetTurnTime() : 0.0;
}

void VXRouteStop::SetTurnTime(double seconds)
{
    if (QZR::QZFlyRouteStop* stop = m_stop.Get())
        stop->SetTurnTime(seconds);
}

bool VXRouteStop::GetIsSlowTurning() const
{
    const QZR::QZFlyRouteStop* stop = m_stop.Get();
    return stop && stop->IsTurnSlowly();
}

void VXRouteStop::SetIsSlowTurning(bool slowly)
{
    if (QZR::QZFlyRouteStop* stop = m_stop.Get())
        stop->SetTurnSlowly(slowly);
}

double VXRouteStop::GetAngularSpeed() const
{
    const QZR::QZFlyRouteStop* stop = m_stop.Get();
    return stop ? stop->GetAngularSpeed() : 0.0;
}

void VXRouteStop::SetAngularSpeed(double degreesPerSecond)
{
    if (QZR::QZFlyRouteStop* stop = m_stop.Get())
        stop->SetAngularSpeed(degreesPerSecond);
}

double VXRouteStop::GetAlongRouteHeading() const
{
    const QZR::QZFlyRouteStop* stop = m_stop.Get();
    return stop ? stop->GetAlongRouteHeading() : 0.0;
}

double VXRouteStop::GetDistanceToNextStop() const
{
    const QZR::QZFlyRouteStop* stop = m_stop.Get();
    return stop ? stop->GetDistance() : 0.0;
}

double VXRouteStop::GetCompleteRouteTurnBegin() const
{
    const QZR::QZFlyRouteStop* stop = m_stop.Get();
    return stop ? stop->GetTurnStart() : 0.0;
}

double VXRouteStop::GetCompleteRouteTurnEnd() const
{
    const QZR::QZFlyRouteStop* stop = m_stop.Get();
    return stop ? stop->GetTurnEnd() : 0.0;
}

std::string VXRouteStop::ToXML() const
{
    const QZR::QZFlyRouteStop* stop = m_stop.Get();
    return stop ? UnicodeToStdString(stop->ToXML()) : std::string();
}

bool VXRouteStop::FromXML(const std::string& xml)
{
    QZR::QZFlyRouteStop* stop = m_stop.Get();
    return stop && stop->FromXML(StdStringToUnicode(xml));
}
