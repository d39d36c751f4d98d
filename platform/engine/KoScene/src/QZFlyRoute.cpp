/*
 * A fly route that owns its style and its stop list, and works out the flight between the stops
 * from their cameras. Recalculate walks the stops in order and gives each stop that is not
 * excluded its distance, heading, rotation time, turn times and flight duration to the next such
 * stop. The stop list marks the route stale when anything changes, and the stops' getters then
 * bring it up to date. Reading XML parses everything into locals and changes the route only once
 * every stop has been read. Conversions to and from a 3D line map each stop's camera to one point
 * and back. The scene is reached through the route list and that list's manager.
 */
#include "FlyRouteXml.h"

#include <KoBase/PltxPoint3D.h>
#include <KoBase3D/QZMathEngine.h>
#include <KoGeometry3D/QZGeoLine3D.h>
#include <KoScene/QZFlyManager.h>
#include <KoScene/QZFlyRoute.h>
#include <KoScene/QZFlyRouteStop.h>
#include <KoScene/QZFlyRouteStops.h>
#include <KoScene/QZFlyRoutes.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZStyle.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace QZR
{
using namespace FlyRouteXml;
using namespace FlyRouteXml::RouteNames;

namespace
{
bool IsPlane()
{
    // Scene type 2 is the one handled as a plane here; every other type is handled as a globe,
    // with angles in radians.
    return QZMathEngine::m_msSceneType == 2;
}

// On a plane this is the straight 3D distance. On a globe it is the great-circle ground distance
// at kEarthRadius, combined with the altitude difference as the other side of a right triangle.
double Distance(const QZCameraState& a, const QZCameraState& b)
{
    const double dz = b.dAltitude - a.dAltitude;
    if (IsPlane())
        return std::sqrt(std::pow(b.dLongitude - a.dLongitude, 2) +
                         std::pow(b.dLatitude - a.dLatitude, 2) + dz * dz);
    const double h = std::pow(std::sin((b.dLatitude - a.dLatitude) / 2.0), 2) +
                     std::cos(a.dLatitude) * std::cos(b.dLatitude) *
                         std::pow(std::sin((b.dLongitude - a.dLongitude) / 2.0), 2);
    // min(1.0, h) keeps asin's argument in range when rounding pushes h just above 1.
    const double ground = 2.0 * QZMathEngine::kEarthRadius * std::asin(std::sqrt(std::min(1.0, h)));
    return std::sqrt(ground * ground + dz * dz);
}

double Bearing(const QZCameraState& a, const QZCameraState& b)
{
    double heading = 0.0;
    if (IsPlane())
        heading = std::atan2(b.dLongitude - a.dLongitude, b.dLatitude - a.dLatitude);
    else
    {
        const double dLon = b.dLongitude - a.dLongitude;
        // On a globe this is the starting great-circle bearing from a toward b.
        heading = std::atan2(std::sin(dLon) * std::cos(b.dLatitude),
                             std::cos(a.dLatitude) * std::sin(b.dLatitude) -
                                 std::sin(a.dLatitude) * std::cos(b.dLatitude) * std::cos(dLon));
    }
    heading = QZMathEngine::WrappedHeading(heading);
    // A non-finite heading, such as one between identical points that yields NaN, becomes 0.
    return std::isfinite(heading) ? heading : 0.0;
}

double TurnDegrees(double from, double to)
{
    // Given in degrees because angular speed is in degrees per second.
    return QZMathEngine::RadiansToDegrees(std::fabs(QZMathEngine::ShortTurn(from, to)));
}
} // namespace

QZFlyRoute::QZFlyRoute()
    : m_style(std::make_unique<QZStyle>()), m_stops(std::make_unique<QZFlyRouteStops>())
{
    // The stop list learns its route, so any later change marks this route stale.
    m_stops->SetRoute(this);
}

QZFlyRoute::~QZFlyRoute() = default;

void QZFlyRoute::SetDefaultStyle(const QZStyle* style)
{
    // The style is copied into the route's own style, and copying its own style onto itself is
    // skipped.
    if (style && style != m_style.get())
        *m_style = *style;
}

void QZFlyRoute::SetSpeed(double speed)
{
    m_speed = speed;
    // Speed feeds every stop's worked-out duration, so the list is told to mark the route stale
    // and to take a new revision.
    m_stops->Changed();
}

// Takes ownership of a list no route holds; the old list is deleted. Passing the current list
// returns true and does nothing, and a null list or one already owned by a route is refused.
bool QZFlyRoute::SetStops(QZFlyRouteStops* stops)
{
    if (stops == m_stops.get())
        return true;
    if (!stops || stops->GetRoute())
        return false;
    m_stops.reset(stops);
    m_stops->SetRoute(this);
    m_stops->Changed();
    return true;
}

void QZFlyRoute::Recalculate()
{
    // Cleared first: the durations read below are the ones being worked out.
    m_stale = false;
    const int count = m_stops->GetCount();
    double time = 0.0;
    QZFlyRouteStop* previous = nullptr;
    // The loop runs one step past the last stop, so the last stop that is not excluded still gets
    // its values, with no next stop: a distance and duration of 0.
    for (int i = 0; i <= count; ++i)
    {
        QZFlyRouteStop* stop = i < count ? m_stops->GetItem(i) : nullptr;
        if (stop && stop->IsExcluded())
        {
            // An excluded stop is skipped over by the flight, and its turn times mark where the
            // flight had got to.
            stop->SetWorkedOut(0.0, 0.0, 0.0, time, time);
            stop->SetWorkedOutDuration(0.0);
            continue;
        }
        // Each stop's values are written only when the next stop that is not excluded is found.
        // Example: wait 2, distance 1000 and speed 100 give a duration of 10, a leave time of 2,
        // and a next time of 12.
        if (previous)
        {
            // The way on from the previous stop, which now knows its next one (if any).
            double distance = 0.0;
            double heading = 0.0;
            double rotation = 0.0;
            if (stop)
            {
                distance = Distance(*previous->GetCamera(), *stop->GetCamera());
                heading = Bearing(*previous->GetCamera(), *stop->GetCamera());
                if (previous->GetAngularSpeed() > 0.0)
                    rotation =
                        TurnDegrees(previous->GetCamera()->dHeading, stop->GetCamera()->dHeading) /
                        previous->GetAngularSpeed();
            }
            // The stop's own speed wins; otherwise the route's speed is used, and with neither
            // speed above 0 the duration is 0.
            const double speed = previous->GetSpeed() > 0.0 ? previous->GetSpeed() : m_speed;
            previous->SetWorkedOutDuration(stop && speed > 0.0 ? distance / speed : 0.0);
            const double leave = time + previous->GetWaitTime();
            previous->SetWorkedOut(distance, heading, rotation, leave, leave + rotation);
            // GetDurationTime gives the fixed duration where one was set, so a fixed stop keeps
            // its timing.
            time = leave + (stop ? previous->GetDurationTime() : 0.0);
        }
        previous = stop;
    }
}

PLTX::PltxUnicodeString QZFlyRoute::ToXML() const
{
    QZMarkup markup;
    // Returns an empty string when any part fails to write.
    return WriteElement(markup) ? markup.GetDoc() : PLTX::PltxUnicodeString();
}

bool QZFlyRoute::FromXML(const PLTX::PltxUnicodeString& xml)
{
    QZMarkup markup;
    // A text that does not read is told by the markup's own record.
    if (!markup.SetDoc(xml))
        return false;
    if (!markup.FindElem(kRoute))
    {
        QZ_LOG(400, PLTX::PltxUnicodeString("a route's XML is no \"FlyRoute\" document"));
        return false;
    }
    // The route is left unchanged when reading fails, since ReadElement only assigns after
    // everything has read.
    return ReadNotingUnknown([&](UnknownElements& unknown)
                             { return ReadElement(markup, unknown); });
}

bool QZFlyRoute::WriteElement(QZMarkup& markup) const
{
    // The route's settings go in as attributes, with one child element per stop in list order,
    // excluded stops included.
    if (!markup.AddElem(kRoute) || !WriteAttrib(markup, PLTX::PltxUnicodeString(kName), m_name) ||
        !WriteNumber(markup, kSpeed, m_speed) ||
        !WriteFlag(markup, kStopsVisible, m_stopsVisible) ||
        !WriteFlag(markup, kLinesVisible, m_linesVisible) ||
        !WriteFlag(markup, kAltitudeFixed, m_altitudeFixed) ||
        !WriteFlag(markup, kHeadingFixed, m_headingFixed) ||
        !WriteFlag(markup, kTiltFixed, m_tiltFixed) || !WriteFlag(markup, kLoop, m_loop) ||
        !WriteFlag(markup, kAlongRoute, m_alongTheRoute) ||
        !WriteInteger(markup, kStartStop, m_stops->GetStartStopIndex()))
        return false;
    markup.IntoElem();
    for (int i = 0; i < m_stops->GetCount(); ++i)
    {
        if (!m_stops->GetItem(i)->WriteElement(markup))
            return false;
    }
    markup.OutOfElem();
    return true;
}

bool QZFlyRoute::ReadElement(QZMarkup& markup, UnknownElements& unknown)
{
    // These defaults hold unless the markup gives the values.
    double speed = 100.0;
    // Order: stops visible, lines visible, altitude fixed, heading fixed, tilt fixed, loop, along
    // route; the assignments below follow this order.
    bool flags[7] = {true, true, false, false, false, false, false};
    int startStop = 0;
    bool read =
        ReadNumber(markup, kSpeed, speed) && ReadFlag(markup, kStopsVisible, flags[0]) &&
        ReadFlag(markup, kLinesVisible, flags[1]) && ReadFlag(markup, kAltitudeFixed, flags[2]) &&
        ReadFlag(markup, kHeadingFixed, flags[3]) && ReadFlag(markup, kTiltFixed, flags[4]) &&
        ReadFlag(markup, kLoop, flags[5]) && ReadFlag(markup, kAlongRoute, flags[6]) &&
        ReadInteger(markup, kStartStop, startStop);
    if (!read)
        QZ_LOG(400, PLTX::PltxUnicodeString("a route holds a value that is no number"));
    const PLTX::PltxUnicodeString name = markup.GetAttrib(kName);
    std::vector<std::unique_ptr<QZFlyRouteStop>> stops;
    if (read && markup.IntoElem())
    {
        while (read && unknown.FindNext(markup, StopNames::kRouteStop, kRoute))
        {
            // Reading stops at kMaxStops stops and fails the whole route.
            if (static_cast<int>(stops.size()) >= kMaxStops)
            {
                QZ_LOG(400, PLTX::PltxUnicodeString("a route holds too many stops"));
                read = false;
                break;
            }
            auto stop = std::make_unique<QZFlyRouteStop>();
            read = stop->ReadElement(markup, unknown);
            stops.push_back(std::move(stop));
        }
        markup.OutOfElem();
    }
    // A stop that was refused has said why.
    if (!read)
        return false;
    m_name = name;
    m_speed = speed;
    m_stopsVisible = flags[0];
    m_linesVisible = flags[1];
    m_altitudeFixed = flags[2];
    m_headingFixed = flags[3];
    m_tiltFixed = flags[4];
    m_loop = flags[5];
    m_alongTheRoute = flags[6];
    // The old stops are deleted and the new ones are adopted in document order; each Add marks the
    // route stale.
    m_stops->RemoveAll();
    m_stops->SetStartStopIndex(startStop);
    for (auto& stop : stops)
        m_stops->Add(stop.release());
    return true;
}

// Returns a new line the caller owns, or null with no stops. Every stop is included, excluded ones
// too, and globe angles are turned from radians into degrees.
QZGeoLine3D* QZFlyRoute::ToGeoLine3D() const
{
    const int count = m_stops->GetCount();
    if (count == 0)
        return nullptr;
    const double factor = IsPlane() ? 1.0 : QZMathEngine::RadiansToDegrees(1.0);
    std::vector<PLTX::PltxPoint3D> points;
    for (int i = 0; i < count; ++i)
    {
        const QZCameraState* camera = m_stops->GetItem(i)->GetCamera();
        points.emplace_back(
            camera->dLongitude * factor, camera->dLatitude * factor, camera->dAltitude);
    }
    auto* line = new QZGeoLine3D();
    line->AddSub(points.data(), static_cast<int>(points.size()));
    return line;
}

bool QZFlyRoute::FromGeoLine3D(const QZGeoLine3D* line)
{
    // Refuses a null or invalid line, and any line with more points than a route may hold stops.
    if (!line || !line->IsValid() || line->GetPointCount() > kMaxStops)
        return false;
    const double factor = IsPlane() ? 1.0 : QZMathEngine::DegreesToRadians(1.0);
    std::vector<QZCameraState> cameras;
    // The points of all parts are joined into one stop sequence in order.
    for (int part = 0; part < line->GetSubCount(); ++part)
    {
        const PLTX::PltxPoint3D* points = line->GetPoints(part);
        for (int i = 0; points && i < line->GetSubPntCount(part); ++i)
        {
            QZCameraState camera;
            camera.dLongitude = points[i].x * factor;
            camera.dLatitude = points[i].y * factor;
            camera.dAltitude = points[i].z;
            camera.dSecondAltitude = points[i].z;
            cameras.push_back(camera);
        }
    }
    // Each stop faces the next point, and the last stop keeps the heading before it; a single
    // point keeps its default heading.
    for (std::size_t i = 0; i + 1 < cameras.size(); ++i)
        cameras[i].dHeading = Bearing(cameras[i], cameras[i + 1]);
    if (cameras.size() > 1)
        cameras.back().dHeading = cameras[cameras.size() - 2].dHeading;
    // The existing stops are replaced only after the line has been read.
    m_stops->RemoveAll();
    for (const QZCameraState& camera : cameras)
    {
        auto* stop = new QZFlyRouteStop();
        // SetCamera copies the state, so the loop's local camera may go away.
        stop->SetCamera(&camera);
        m_stops->Add(stop);
    }
    return true;
}

QZScene3D* QZFlyRoute::GetScene() const
{
    // Null whenever the route has no list, the list has no manager, or the manager has no scene.
    const QZFlyManager* manager = m_routes ? m_routes->GetManager() : nullptr;
    return manager ? manager->GetScene() : nullptr;
}

} // namespace QZR
