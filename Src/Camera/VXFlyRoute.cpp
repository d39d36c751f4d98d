/*
 * Implements a flight route of the page over an engine route that the object either owns, when
 * made by the default constructor, or views inside a holder it keeps alive. Most script properties
 * are registered through the EngineRows templates Read, Write, WriteXmlText and WriteFinite, each
 * bound to an engine getter or setter; the other calls are methods here that fetch the route first
 * and give their failure value when it is gone. Stops and the default style are handed out as view
 * objects tied back to this route. Changing stop or line visibility then asks the flight manager
 * of the route's scene to update.
 */
#include "Camera/VXFlyRoute.h"

#include "Base/EngineCodes.h"
#include "Camera/VXRouteStop.h"
#include "Camera/VXRouteStops.h"
#include "Conversions.h"
#include "Geometry3D/VXGeoLine3D.h"
#include "Styles/VXGeoStyle3D.h"

#include <KoGeometry3D/QZGeoLine3D.h>
#include <KoScene/QZFlyManager.h>
#include <KoScene/QZFlyRouteStop.h>
#include <KoScene/QZFlyRouteStops.h>
#include <KoScene/QZScene3D.h>
#include <KoToolkit/QZLogFile.h>
#include <boost/make_shared.hpp>
#include <cmath>

namespace
{
// The script names of the route's values that route files keep, as their refusals name them.
// Says whose name refused a text, as routes and stops share the property's name.
constexpr char kName[] = "Name of a route";
constexpr char kSpeed[] = "Speed";

// True when no coordinate of the line is infinite or not a number.
bool IsFinite(const QZR::QZGeoLine3D& line)
{
    // Every part of a multi-part line is checked, and a part whose point array is null is passed
    // over rather than read.
    for (int part = 0; part < line.GetSubCount(); ++part)
    {
        const PLTX::PltxPoint3D* points = line.GetPoints(part);
        for (int i = 0; points && i < line.GetSubPntCount(part); ++i)
        {
            // One infinite or NaN coordinate anywhere fails the whole line: a point (10, 20, inf)
            // in the last part still gives false.
            if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y) ||
                !std::isfinite(points[i].z))
                return false;
        }
    }
    return true;
}
} // namespace

// Delegates to the viewing constructor so the script names are registered in one place; the holder
// comes back empty and non-owning, and only then gets a new route and the ownership flag.
VXFlyRoute::VXFlyRoute() : VXFlyRoute(nullptr, {})
{
    m_route.Reset(new QZR::QZFlyRoute());
    m_route.SetOwned(true);
}

// The route is viewed without ownership, and the holder keeps alive the object whose engine data
// contains it.
VXFlyRoute::VXFlyRoute(QZR::QZFlyRoute* route, const boost::shared_ptr<const FB::JSAPI>& holder)
    : m_holder(holder), m_route(route, false)
{
    using S = VXFlyRoute;
    using E = QZR::QZFlyRoute;
    registerClassMembers<S>(
        [](auto& r)
        {
            // Name and style.
            r.GetSet("Name",
                     &S::Read<&E::GetRouteName, &UnicodeToStdString>,
                     &S::WriteXmlText<&E::SetRouteName, kName, &StdStringToUnicode>);
            r.GetSet("DefaultStyle", &S::GetDefaultStyle, &S::SetDefaultStyle);
            // Display and flight flags.
            r.GetSet("IsStopsVisible", &S::Read<&E::IsStopsVisible>, &S::SetIsStopsVisible);
            r.GetSet("IsLinesVisible", &S::Read<&E::IsLinesVisible>, &S::SetIsLinesVisible);
            r.GetSet(
                "IsAltitudeFixed", &S::Read<&E::IsAltitudeFixed>, &S::Write<&E::SetAltitudeFixed>);
            r.GetSet(
                "IsHeadingFixed", &S::Read<&E::IsHeadingFixed>, &S::Write<&E::SetHeadingFixed>);
            r.GetSet("IsTiltFixed", &S::Read<&E::IsTiltFixed>, &S::Write<&E::SetTiltFixed>);
            r.GetSet("IsFlyingLoop", &S::Read<&E::IsFlyingLoop>, &S::Write<&E::SetFlyingLoop>);
            r.GetSet("IsFlyAlongTheRoute",
                     &S::Read<&E::IsFlyAlongTheRoute>,
                     &S::Write<&E::SetFlyAlongTheRoute>);
            r.GetSet("Speed", &S::Read<&E::GetSpeed>, &S::WriteFinite<&E::SetSpeed, kSpeed>);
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
    // Ownership is dropped as the list takes the route, so this object never deletes a route that
    // a list holds.
    m_route.SetOwned(false);
    m_holder = list;
}

boost::shared_ptr<VXGeoStyle3D> VXFlyRoute::GetDefaultStyle()
{
    QZR::QZFlyRoute* route = m_route.Get();
    if (!route)
        return {};
    // Made once and kept, so every read returns the same object; it is made non-owning, so it
    // never deletes the route's style.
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
    // The engine style is fetched again on every read, so the kept object follows a style the
    // route was given since the last read.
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
    // Each link may be missing: a route outside a scene, or a scene without a flight manager,
    // leaves nothing to update.
    QZR::QZScene3D* scene = route ? route->GetScene() : nullptr;
    if (QZR::QZFlyManager* manager = scene ? scene->GetFlyManager() : nullptr)
        manager->Update();
}

void VXFlyRoute::SetIsStopsVisible(bool visible)
{
    QZR::QZFlyRoute* route = m_route.Get();
    if (!route)
        return;
    route->SetStopsVisible(visible);
    RefreshScene();
}

void VXFlyRoute::SetIsLinesVisible(bool visible)
{
    QZR::QZFlyRoute* route = m_route.Get();
    if (!route)
        return;
    route->SetLinesVisible(visible);
    RefreshScene();
}

boost::shared_ptr<VXRouteStops> VXFlyRoute::GetRouteStops()
{
    QZR::QZFlyRoute* route = m_route.Get();
    if (!route)
        return {};
    // Each read makes a new stops view that holds this route through shared_from_this, so the
    // route object lives at least as long as the view; this needs the object to be held by a boost
    // shared pointer.
    return boost::make_shared<VXRouteStops>(route->GetStops(), shared_from_this());
}

void VXFlyRoute::SetRouteStops(const boost::shared_ptr<VXRouteStops>& stops)
{
    QZR::QZFlyRoute* route = m_route.Get();
    if (!route || !stops)
        return;
    QZR::QZFlyRouteStops* list = stops->GetQZFlyRouteStops();
    // The list is taken only when it has an engine list that is not already this route's and
    // SetStops accepts it; the stops object then becomes a view kept alive by this route. Passing
    // the route's own list again changes nothing.
    if (list && list != route->GetStops() && route->SetStops(list))
        stops->HandOver(shared_from_this());
}

bool VXFlyRoute::FromXML(const std::string& xml)
{
    QZR::QZFlyRoute* route = m_route.Get();
    // The engine's result is returned unchanged; without a route the XML is not read at all.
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
    // A route without stops gives no engine line, and then null is returned.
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
    // The cast keeps out geometry of any other kind: a non-line geometry gives null here and false
    // below.
    const auto* engineLine =
        line ? dynamic_cast<const QZR::QZGeoLine3D*>(line->GetQZGeometry()) : nullptr;
    if (!route || !engineLine)
        return false;
    // Checked before the engine call, so a bad point leaves the current stops untouched.
    if (!IsFinite(*engineLine))
    {
        QZ_LOG(300,
               PLTX::PltxUnicodeString(
                   "FromGeoLine3D: a point of the line is not finite; the route keeps its stops"));
        return false;
    }
    if (!route->FromGeoLine3D(engineLine))
        return false;
    // The engine makes the stops from the points as they stand; they keep their cameras in range
    // as "Camera" keeps them.
    QZR::QZFlyRouteStops* stops = route->GetStops();
    // Each stop's camera is copied, brought into range against a limit of 180 degrees turned into
    // radians for the engine, and written back only when BringIntoRange returns true.
    for (int i = 0; i < stops->GetCount(); ++i)
    {
        QZR::QZFlyRouteStop* stop = stops->GetItem(i);
        QZR::QZCameraState camera = *stop->GetCamera();
        if (VXRouteStop::BringIntoRange(camera, 180.0 * EngineCodes::kDegreesToRadians))
            stop->SetCamera(&camera);
    }
    return true;
}
