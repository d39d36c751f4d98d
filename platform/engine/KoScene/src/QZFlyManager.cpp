/*
 * Plays the current route of its route list by turning an elapsed play time into a camera
 * position. Legs caches, for each stop that is flown through, its arrival time, leave time and
 * flight time to the next leg. The cache is rebuilt only when the stop list's revision or the
 * global time changes. Play, Pause and Stop move between three states, and Advance moves the
 * elapsed time forward only while flying. PlaceCamera finds the leg reached by the elapsed time,
 * blends that stop's camera toward the next one and records a newly reached stop for
 * GetArrivedNewStopIndex. The manager and its scene point at each other, and SetScene and the
 * destructor keep that pair consistent.
 */
#include <KoBase/QZCallJournal.h>
#include <KoBase3D/QZMathEngine.h>
#include <KoScene/QZCameraWorld.h>
#include <KoScene/QZFlyManager.h>
#include <KoScene/QZFlyRoute.h>
#include <KoScene/QZFlyRouteStop.h>
#include <KoScene/QZFlyRouteStops.h>
#include <KoScene/QZScene3D.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace QZR
{
namespace
{
// Straight interpolation: f of 0 gives from, 1 gives to, and 0.25 between 10 and 20 gives 12.5.
double Between(double from, double to, double f)
{
    return from + (to - from) * f;
}
} // namespace

QZFlyManager::QZFlyManager()
{
    // The list learns its manager, so a route can reach the scene through its list and this
    // manager.
    m_routes.SetManager(this);
}

QZFlyManager::~QZFlyManager()
{
    // The scene's link is cleared only while it still names this manager, so a scene that another
    // manager has taken over keeps that manager.
    if (m_scene && m_scene->GetFlyManager() == this)
        m_scene->SetFlyManager(nullptr);
}

void QZFlyManager::SetScene(QZScene3D* scene)
{
    QZCallJournal::Record(std::string("QZFlyManager::SetScene(") + (scene ? "scene" : "null") +
                          ")");
    if (m_scene && m_scene->GetFlyManager() == this)
        m_scene->SetFlyManager(nullptr);
    m_scene = scene;
    if (!scene)
        return;
    // A scene holds one manager, so the manager it had before loses its scene and stops moving
    // that scene's camera.
    if (QZFlyManager* other = scene->GetFlyManager(); other && other != this)
        other->m_scene = nullptr;
    scene->SetFlyManager(this);
}

void QZFlyManager::Play()
{
    QZCallJournal::Record("QZFlyManager::Play");
    // From paused, play resumes at the same elapsed time; any other state restarts from the
    // beginning.
    if (m_status == kPaused)
    {
        m_status = kFlying;
        return;
    }
    if (QZFlyRoute* route = m_routes.GetCurrentRoute())
        route->Recalculate();
    m_elapsed = 0.0;
    // -1 means no stop has been reached, so the first placement reports the first leg's stop as
    // arrived.
    m_currentStop = -1;
    m_status = kFlying;
    double total = 0.0;
    PlaceCamera(Legs(&total), true);
}

void QZFlyManager::Pause()
{
    QZCallJournal::Record("QZFlyManager::Pause");
    // Pausing from stopped also rewinds, so the Play that follows resumes from time zero.
    if (m_status == kStopped)
    {
        m_elapsed = 0.0;
        m_currentStop = -1;
    }
    m_status = kPaused;
}

void QZFlyManager::Stop()
{
    QZCallJournal::Record("QZFlyManager::Stop");
    m_status = kStopped;
    m_elapsed = 0.0;
    m_currentStop = -1;
}

// Re-places the camera after edits without reporting arrivals; while stopped the route is
// recalculated but the camera is not moved.
void QZFlyManager::Update()
{
    QZCallJournal::Record("QZFlyManager::Update");
    if (QZFlyRoute* route = m_routes.GetCurrentRoute())
        route->Recalculate();
    if (m_status == kStopped)
        return;
    double total = 0.0;
    PlaceCamera(Legs(&total), false);
}

void QZFlyManager::SetGlobalProgressTime(double seconds)
{
    // A non-finite value becomes 0, which BuildLegs, like any value not above 0, treats as no
    // stretching.
    m_globalTime = std::isfinite(seconds) ? seconds : 0.0;
}

double QZFlyManager::CalcGlobalProgressTime() const
{
    double total = 0.0;
    // The total is the last leg's leave time, or the global time when stretching applies; with no
    // legs it is 0.
    return Legs(&total).empty() ? 0.0 : total;
}

double QZFlyManager::GetCurrentProgress() const
{
    double total = 0.0;
    Legs(&total);
    // Fraction of the flight flown: elapsed 15 of a 60-second total gives 0.25, and with a total
    // of 0 the result is 0.
    return total > 0.0 ? std::clamp(m_elapsed / total, 0.0, 1.0) : 0.0;
}

void QZFlyManager::SetCurrentProgress(double progress)
{
    if (!std::isfinite(progress))
        return;
    double total = 0.0;
    const std::vector<Leg>& legs = Legs(&total);
    // Progress is clamped to 0..1 and scaled, so 0.5 of a 60-second total puts elapsed at 30; NaN
    // or infinity leaves the time unchanged.
    m_elapsed = std::clamp(progress, 0.0, 1.0) * total;
    PlaceCamera(legs, false);
}

// index is a position in the full stop list, not in leg order, so an excluded stop or one before
// the start stop has no leg and the call does nothing.
void QZFlyManager::SetCurrentStopIndex(int index)
{
    double total = 0.0;
    const std::vector<Leg>& legs = Legs(&total);
    for (const Leg& leg : legs)
    {
        if (leg.stop == index)
        {
            m_elapsed = leg.arrive;
            PlaceCamera(legs, false);
            return;
        }
    }
}

int QZFlyManager::GetArrivedNewStopIndex()
{
    // Reports each arrival once: the stop is handed out, then -1 is returned until another
    // arrival.
    return std::exchange(m_arrivedStop, -1);
}

void QZFlyManager::Advance(double elapsedMs)
{
    // Paused or stopped, frames leave both the time and the camera alone.
    if (m_status != kFlying)
        return;
    double total = 0.0;
    const std::vector<Leg>& legs = Legs(&total);
    if (legs.empty())
    {
        m_status = kStopped;
        return;
    }
    if (elapsedMs > 0.0 && m_playRate > 0.0)
        m_elapsed += elapsedMs / 1000.0 * m_playRate;
    if (m_elapsed >= total)
    {
        // A route that does not loop, or has no length, ends held at its last stop, and that
        // arrival is reported.
        if (!m_routes.GetCurrentRoute()->IsFlyingLoop() || total <= 0.0)
        {
            m_elapsed = total;
            PlaceCamera(legs, true);
            m_status = kStopped;
            return;
        }
        // The last stop is passed on the way round: its arrival is the one reported, and the
        // camera goes straight on to where the new round has got to.
        const bool lastReached = legs.back().stop != m_currentStop;
        // Example: legs at stops 0, 2, 4 with stop 2 current and this frame passing the end. Stop
        // 4 is reported, and the new round is placed without reporting so stop 0 does not
        // overwrite it in the same frame.
        if (lastReached)
            m_arrivedStop = legs.back().stop;
        // Wraps the overshoot into the new round: an elapsed 65 of a 60-second total becomes 5.
        m_elapsed = std::fmod(m_elapsed, total);
        // Cleared so the start stop of the new round counts as a new arrival.
        m_currentStop = -1;
        PlaceCamera(legs, !lastReached);
        return;
    }
    PlaceCamera(legs, true);
}

const std::vector<QZFlyManager::Leg>& QZFlyManager::Legs(double* total) const
{
    const QZFlyRoute* route = m_routes.GetCurrentRoute();
    if (!route)
    {
        m_legs.clear();
        // Revisions handed out start at 1, so resetting to 0 forces a rebuild once a route
        // appears.
        m_legsRevision = 0;
        *total = 0.0;
        return m_legs;
    }
    // Reading a stop's duration may work the route's values out, which changes no revision.
    const uint64_t revision = route->GetStops()->GetRevision();
    if (revision != m_legsRevision || m_globalTime != m_legsGlobalTime)
    {
        BuildLegs();
        m_legsRevision = revision;
        m_legsGlobalTime = m_globalTime;
    }
    *total = m_legsTotal;
    return m_legs;
}

// Example with waits 2, 0, 3 and durations 10, 5: the legs arrive at 0, 12, 17 and leave at 2, 12,
// 20, so the total is 20. The last stop's wait counts toward the total but its duration does not.
void QZFlyManager::BuildLegs() const
{
    m_legs.clear();
    m_legsTotal = 0.0;
    const QZFlyRouteStops* stops = m_routes.GetCurrentRoute()->GetStops();
    // Keeps the start stop inside the list; with no stops the range collapses to 0..0 and the loop
    // does not run.
    const int start = std::clamp(stops->GetStartStopIndex(), 0, std::max(stops->GetCount(), 1) - 1);
    double time = 0.0;
    for (int i = start; i < stops->GetCount(); ++i)
    {
        const QZFlyRouteStop* stop = stops->GetItem(i);
        if (stop->IsExcluded())
            continue;
        // A leg's flight time is known only once a following leg exists, so the last leg's flight
        // time stays 0.
        if (!m_legs.empty())
        {
            m_legs.back().flyTime =
                std::max(stops->GetItem(m_legs.back().stop)->GetDurationTime(), 0.0);
            time = m_legs.back().leave + m_legs.back().flyTime;
        }
        // Negative waits count as 0, which keeps arrival times from going backward.
        const double wait = std::max(stop->GetWaitTime(), 0.0);
        m_legs.push_back(Leg{i, time, time + wait, 0.0});
    }
    if (m_legs.empty())
        return;
    double natural = m_legs.back().leave;
    if (m_globalTime > 0.0 && natural > 0.0)
    {
        // Example: a natural total of 20 with a global time of 40 gives a stretch of 2, and every
        // time doubles.
        const double stretch = m_globalTime / natural;
        for (Leg& leg : m_legs)
        {
            leg.arrive *= stretch;
            leg.leave *= stretch;
            leg.flyTime *= stretch;
        }
        natural = m_globalTime;
    }
    m_legsTotal = natural;
}

// The placement blends toward the next leg only once the elapsed time is past the current leg's
// leave time and that leg has a flight time.
void QZFlyManager::PlaceCamera(const std::vector<Leg>& legs, bool reportArrivals)
{
    if (legs.empty())
        return;
    // Arrivals never come earlier than the one before, so the leg arrived at by now is the last
    // whose arrival is not later than now. Frames move on a leg or two: the search starts from
    // the leg placed last when it has been arrived at, and halves only over a longer way.
    const auto arrived = [this](const Leg& leg) { return leg.arrive <= m_elapsed; };
    // An index left over from a longer leg list, or one not yet arrived at, such as after a
    // rewind, restarts the search at leg 0.
    std::size_t k = m_placedLeg < legs.size() && arrived(legs[m_placedLeg]) ? m_placedLeg : 0;
    for (int step = 0; step < 4 && k + 1 < legs.size() && arrived(legs[k + 1]); ++step)
        ++k;
    // partition_point needs every arrived leg to come before every leg not yet arrived at, which
    // the non-decreasing arrival times ensure.
    if (k + 1 < legs.size() && arrived(legs[k + 1]))
        k = static_cast<std::size_t>(
                std::partition_point(
                    legs.begin() + static_cast<std::ptrdiff_t>(k) + 1, legs.end(), arrived) -
                legs.begin()) -
            1;
    m_placedLeg = k;
    const QZFlyRoute* route = m_routes.GetCurrentRoute();
    const QZFlyRouteStops* stops = route->GetStops();
    QZCameraState state = *stops->GetItem(legs[k].stop)->GetCamera();
    if (k + 1 < legs.size() && m_elapsed > legs[k].leave && legs[k].flyTime > 0.0)
    {
        const QZCameraState& from = state;
        const QZCameraState& to = *stops->GetItem(legs[k + 1].stop)->GetCamera();
        // Example: leave 2, flight 10 and elapsed 7 give f = 0.5, halfway between the two cameras.
        const double f = std::clamp((m_elapsed - legs[k].leave) / legs[k].flyTime, 0.0, 1.0);
        QZCameraState between = from;
        between.dLongitude = Between(from.dLongitude, to.dLongitude, f);
        between.dLatitude = Between(from.dLatitude, to.dLatitude, f);
        // A route's fixed flags keep the departing stop's values for that part of the camera.
        if (!route->IsAltitudeFixed())
        {
            between.dAltitude = Between(from.dAltitude, to.dAltitude, f);
            between.dSecondAltitude = Between(from.dSecondAltitude, to.dSecondAltitude, f);
        }
        if (!route->IsTiltFixed())
            between.dTilt = Between(from.dTilt, to.dTilt, f);
        if (!route->IsHeadingFixed())
            between.dHeading = QZMathEngine::WrappedHeading(
                from.dHeading + QZMathEngine::ShortTurn(from.dHeading, to.dHeading) * f);
        state = between;
    }
    // An arrival is recorded only when asked and only when the stop differs from the current one,
    // so a camera resting at a stop reports it once.
    if (reportArrivals && legs[k].stop != m_currentStop)
        m_arrivedStop = legs[k].stop;
    m_currentStop = legs[k].stop;
    // Only the scene's camera named "Camera" is moved; with no scene or no such camera, the
    // current stop is still tracked.
    if (QZCameraWorld* camera = m_scene ? m_scene->GetCamera(u"Camera") : nullptr)
        camera->MoveTo(state);
}

} // namespace QZR
