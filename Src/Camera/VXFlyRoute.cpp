#include "Camera/VXFlyRoute.h"

#include "Camera/VXRouteStops.h"
#include "Conversions.h"
#include "Geometry3D/VXGeoLine3D.h"
#include "Styles/VXGeoStyle3D.h"

#include <KoGeometry3D/QZGeoLine3D.h>
#include <KoScene/QZFlyManager.h>
#include <KoScene/QZScene3D.h>
#include <boost/make_shared.hpp>

VXFlyRoute::VXFlyRoute() : VXFlyRoute(nullptr, {})
{
    m_route.Reset(new QZR::QZFlyRoute());
    m_route.SetOwned(true);
}

VXFlyRoute::VXFlyRoute(QZR::QZFlyRoute* route, const boost::shared_ptr<const FB::JSAPI>& holder)
    : m_holder(holder), m_route(route, false)
{
    using S = VXFlyRoute;
    registerClassMembers<S>(
        [](auto& r)
        {
            // Name and style.
            r.GetSet("Name", &S::GetName, &S::SetName);
            r.GetSet("DefaultStyle", &S::GetDefaultStyle, &S::SetDefaultStyle);
            // Display and flight flags.
            r.GetSet("IsStopsVisible", &S::GetIsStopsVisible, &S::SetIsStopsVisible);
            r.GetSet("IsLinesVisible", &S::GetIsLinesVisible, &S::SetIsLinesVisible);
            r.GetSet("IsAltitudeFixed", &S::GetIsAltitudeFixed, &S::SetIsAltitudeFixed);
            r.GetSet("IsHeadingFixed", &S::GetIsHeadingFixed, &S::SetIsHeadingFixed);
            r.GetSet("IsTiltFixed", &S::GetIsTiltFixed, &S::SetIsTiltFixed);
            r.GetSet("IsFlyingLoop", &S::GetIsFlyingLoop, &S::SetIsFlyingLoop);
            r.GetSet("IsFlyAlongTheRoute", &S::GetIsFlyAlongTheRoute, &S::SetIsFlyAlongTheRoute);
            r.GetSet("Speed", &S::GetSpeed, &S::SetSpeed);
            // Stops.
            r.GetSet("RouteStops", &S::GetRouteStops, &S::SetRouteStops);
            // XML and lines.
            r.Method("FromXML", &S::FromXML);
            r.Method("ToXML", &S::ToXML);
            r.Method("ToGeoLine3D", &S::ToGeoLine3D);
            r.Method("FromGeoLine3D", &S::FromGeoLine3D);
        });
}

VXFlyRoute::~VXFlyRoute() = default;

void VXFlyRoute::HandOver(const boost::shared_ptr<const FB::JSAPI>& list)
{
    m_route.SetOwned(false);
    m_holder = list;
}

std::string VXFlyRoute::GetName() const
{
    const QZR::QZFlyRoute* route = m_route.Get();
    return route ? UnicodeToStdString(route->GetRouteName()) : std::string();
}

void VXFlyRoute::SetName(const std::string& name)
{
    if (QZR::QZFlyRoute* route = m_route.Get())
        route->SetRouteName(StdStringToUnicode(name));
}

boost::shared_ptr<VXGeoStyle3D> VXFlyRoute::GetDefaultStyle()
{
    QZR::QZFlyRoute* route = m_route.Get();
    if (!route)
        return {};
    if (!m_defaultStyle)
    {
        m_defaultStyle = boost::make_shared<VXGeoStyle3D>();
        m_defaultStyle->SetQZStyle(nullptr);
        m_defaultStyle->SetAutoRelease(false);
        // Marks the style as held inside the route without keeping this object alive from its
        // own cache: an empty owner with a non-null address.
        m_defaultStyle->SetHolder(
            boost::shared_ptr<const FB::JSAPI>(boost::shared_ptr<void>(), this));
    }
    m_defaultStyle->SetQZStyle(route->GetDefaultStyle());
    return m_defaultStyle;
}

void VXFlyRoute::SetDefaultStyle(const boost::shared_ptr<VXGeoStyle3D>& style)
{
    QZR::QZFlyRoute* route = m_route.Get();
    if (route && style)
        route->SetDefaultStyle(style->GetQZStyle());
}

void VXFlyRoute::RefreshScene() const
{
    const QZR::QZFlyRoute* route = m_route.Get();
    QZR::QZScene3D* scene = route ? route->GetScene() : nullptr;
    if (QZR::QZFlyManager* manager = scene ? scene->GetFlyManager() : nullptr)
        manager->Update();
}

bool VXFlyRoute::GetIsStopsVisible() const
{
    const QZR::QZFlyRoute* route = m_route.Get();
    return route && route->IsStopsVisible();
}

void VXFlyRoute::SetIsStopsVisible(bool visible)
{
    QZR::QZFlyRoute* route = m_route.Get();
    if (!route)
        return;
    route->SetStopsVisible(visible);
    RefreshScene();
}

bool VXFlyRoute::GetIsLinesVisible() const
{
    const QZR::QZFlyRoute* route = m_route.Get();
    return route && route->IsLinesVisible();
}

void VXFlyRoute::SetIsLinesVisible(bool visible)
{
    QZR::QZFlyRoute* route = m_route.Get();
    if (!route)
        return;
    route->SetLinesVisible(visible);
    RefreshScene();
}

bool VXFlyRoute::GetIsAltitudeFixed() const
{
    const QZR::QZFlyRoute* route = m_route.Get();
    return route && route->IsAltitudeFixed();
}

void VXFlyRoute::SetIsAltitudeFixed(bool fixed)
{
    if (QZR::QZFlyRoute* route = m_route.Get())
        route->SetAltitudeFixed(fixed);
}

bool VXFlyRoute::GetIsHeadingFixed() const
{
    const QZR::QZFlyRoute* route = m_route.Get();
    return route && route->IsHeadingFixed();
}

void VXFlyRoute::SetIsHeadingFixed(bool fixed)
{
    if (QZR::QZFlyRoute* route = m_route.Get())
        route->SetHeadingFixed(fixed);
}

bool VXFlyRoute::GetIsTiltFixed() const
{
    const QZR::QZFlyRoute* route = m_route.Get();
    return route && route->IsTiltFixed();
}

void VXFlyRoute::SetIsTiltFixed(bool fixed)
{
    if (QZR::QZFlyRoute* route = m_route.Get())
        route->SetTiltFixed(fixed);
}

bool VXFlyRoute::GetIsFlyingLoop() const
{
    const QZR::QZFlyRoute* route = m_route.Get();
    return route && route->IsFlyingLoop();
}

void VXFlyRoute::SetIsFlyingLoop(bool loop)
{
    if (QZR::QZFlyRoute* route = m_route.Get())
        route->SetFlyingLoop(loop);
}

bool VXFlyRoute::GetIsFlyAlongTheRoute() const
{
    const QZR::QZFlyRoute* route = m_route.Get();
    return route && route->IsFlyAlongTheRoute();
}

void VXFlyRoute::SetIsFlyAlongTheRoute(bool along)
{
    if (QZR::QZFlyRoute* route = m_route.Get())
        route->SetFlyAlongTheRoute(along);
}

double VXFlyRoute::GetSpeed() const
{
    const QZR::QZFlyRoute* route = m_route.Get();
    return route ? route->GetSpeed() : 0.0;
}

void VXFlyRoute::SetSpeed(double speed)
{
    if (QZR::QZFlyRoute* route = m_route.Get())
        route->SetSpeed(speed);
}

boost::shared_ptr<VXRouteStops> VXFlyRoute::GetRouteStops()
{
    QZR::QZFlyRoute* route = m_route.Get();
    if (!route)
        return {};
    return boost::make_shared<VXRouteStops>(route->GetStops(), shared_from_this());
}

void VXFlyRoute::SetRouteStops(const boost::shared_ptr<VXRouteStops>& stops)
{
    QZR::QZFlyRoute* route = m_route.Get();
    if (!route || !stops)
        return;
    QZR::QZFlyRouteStops* list = stops->GetQZFlyRouteStops();
    if (list && list != route->GetStops() && route->SetStops(list))
        stops->HandOver(shared_from_this());
}

bool VXFlyRoute::FromXML(const std::string& xml)
{
    QZR::QZFlyRoute* route = m_route.Get();
    return route && route->FromXML(StdStringToUnicode(xml));
}

std::string VXFlyRoute::ToXML() const
{
    const QZR::QZFlyRoute* route = m_route.Get();
    return route ? UnicodeToStdString(route->ToXML()) : std::string();
}

boost::shared_ptr<VXGeoLine3D> VXFlyRoute::ToGeoLine3D() const
{
    const QZR::QZFlyRoute* route = m_route.Get();
    QZR::QZGeoLine3D* line = route ? route->ToGeoLine3D() : nullptr;
    if (!line)
        return {};
    auto wrapper = boost::make_shared<VXGeoLine3D>();
    wrapper->SetQZGeometry(line);
    return wrapper;
}

bool VXFlyRoute::FromGeoLine3D(const boost::shared_ptr<VXGeoLine3D>& line)
{
    QZR::QZFlyRoute* route = m_route.Get();
    const auto* engineLine =
        line ? dynamic_cast<const QZR::QZGeoLine3D*>(line->GetQZGeometry()) : nullptr;
    return route && engineLine && route->FromGeoLine3D(engineLine);
}
