/*
 * Keeps a scene's camera state and first-person state and flies the camera between states. Each
 * Fly method and RotateTo works out a target, FrameBounds doing so for rectangles and geometries.
 * StartFlight then builds a two-entry path: the current state at time 0 and the target at the
 * duration in milliseconds. Each AdvanceFlight call moves the camera along that path; on arrival
 * it stops flying and calls the end-fly function. Every state change clears m_matricesCurrent, and
 * only Update sets it again.
 */
#include <KoBase/QZCallJournal.h>
#include <KoBase3D/QZMathEngine.h>
#include <KoGeometry/QZGeometry.h>
#include <KoScene/QZCameraWorld.h>
#include <KoScene/QZScene3D.h>
#include <algorithm>
#include <cmath>
#include <string>

namespace QZR
{
namespace
{
// The height at which a 60-degree field of view shows an extent of 1.
const double kHeightPerExtent = 0.5 / std::tan(QZMathEngine::DegreesToRadians(30.0));
// This equals kHeightPerExtent, so this extent times kHeightPerExtent is 100: a framed camera is
// never placed below altitude 100.
constexpr double kSmallestExtent = 100.0 / 0.8660254037844386;
} // namespace

QZCameraWorld::QZCameraWorld(const PLTX::PltxUnicodeString& name) : m_name(name) {}

QZCameraWorld::~QZCameraWorld() = default;

// Replaces any earlier function; EndFlight passes it the user value when a flight arrives.
void QZCameraWorld::SetEndFlyFunc(QZEndFlyFunc func, uint64_t userValue)
{
    QZCallJournal::Record("QZCameraWorld::SetEndFlyFunc");
    m_endFlyFunc = func;
    m_endFlyUserValue = userValue;
}

void QZCameraWorld::EndFlight()
{
    if (m_endFlyFunc)
        m_endFlyFunc(m_endFlyUserValue);
}

// Stops the flight where it stands, without moving to the target or calling the end-fly function;
// the path stays, so GetFlightTarget still returns the target.
void QZCameraWorld::ResetMotion()
{
    QZCallJournal::Record("QZCameraWorld::ResetMotion");
    m_flying = false;
}

void QZCameraWorld::FlyToCameraState(const QZCameraState* target, int64_t duration)
{
    QZCallJournal::Record("QZCameraWorld::FlyToCameraState(" + std::to_string(duration) + ")");
    // A null target leaves any flight in progress running; only the journal entry is made.
    if (!target)
        return;
    // Keeps the duration as given; StartFlight clamps a negative one to 0, so the next
    // AdvanceFlight arrives at once.
    m_flightDuration = duration;
    StartFlight(*target, static_cast<double>(duration), nullptr);
}

void QZCameraWorld::FlyToBounds(const PLTX::PltxRect2D* bounds, int64_t duration, int)
{
    QZCallJournal::Record("QZCameraWorld::FlyToBounds(" + std::to_string(duration) + ")");
    if (!bounds)
        return;
    m_flightDuration = duration;
    StartFlight(FrameBounds(*bounds), static_cast<double>(duration), nullptr);
}

void QZCameraWorld::FlyToGeometry(const QZGeometry* geometry, int64_t duration)
{
    QZCallJournal::Record("QZCameraWorld::FlyToGeometry(" + std::to_string(duration) + ")");
    if (!geometry)
        return;
    m_flightDuration = duration;
    StartFlight(FrameBounds(geometry->GetBounds()), static_cast<double>(duration), nullptr);
}

void QZCameraWorld::RotateTo(const QZGeometry* geometry, double degreesPerSecond)
{
    QZCallJournal::Record("QZCameraWorld::RotateTo(" + std::to_string(degreesPerSecond) + ")");
    // The negated test also turns away NaN, and the isfinite check turns away infinity.
    if (!geometry || !(degreesPerSecond > 0.0) || !std::isfinite(degreesPerSecond))
        return;
    // Only the centre moves; altitude, tilt and heading start from the current state. For example,
    // a 90-degree turn at 30 degrees per second lasts 3000 ms.
    QZCameraState target = m_state;
    const QZCameraState framed = FrameBounds(geometry->GetBounds());
    target.dLongitude = framed.dLongitude;
    target.dLatitude = framed.dLatitude;
    FlyRotationOptions options;
    options.dDegreesPerSecond = degreesPerSecond;
    const double durationMs = options.dTurnDegrees / degreesPerSecond * 1000.0;
    m_flightDuration = static_cast<int64_t>(durationMs);
    StartFlight(target, durationMs, &options);
}

void QZCameraWorld::AdvanceFlight(double elapsedMs)
{
    if (!m_flying || m_flightPath.GetSize() < 2)
        return;
    const QZCameraState& start = m_flightPath[0].state;
    const QZCameraState& target = m_flightPath[1].state;
    const double length = m_flightPath[1].dTime;
    // Negative or NaN steps add nothing but still run the arrival check, so a zero-length flight
    // arrives on any call.
    if (elapsedMs > 0.0)
        m_flightElapsed += elapsedMs;
    // Testing arrival first means the division below only runs with length above 0.
    if (m_flightElapsed >= length)
    {
        MoveTo(target);
        m_flying = false;
        EndFlight();
        return;
    }
    const double f = m_flightElapsed / length;
    const auto along = [f](double from, double to) { return from + (to - from) * f; };
    // Starting from the target gives every field that is not interpolated its target value at
    // once.
    QZCameraState state = target;
    state.dLongitude = along(start.dLongitude, target.dLongitude);
    state.dLatitude = along(start.dLatitude, target.dLatitude);
    state.dAltitude = along(start.dAltitude, target.dAltitude);
    state.dTilt = along(start.dTilt, target.dTilt);
    state.dSecondAltitude = along(start.dSecondAltitude, target.dSecondAltitude);
    // A rotation turns by the full dTurnDegrees; otherwise the turn is the short way between the
    // two headings. At f = 0.25 of a 360-degree turn the heading is the start plus 90 degrees,
    // wrapped into range.
    const double turn = m_rotating ? QZMathEngine::DegreesToRadians(m_rotation.dTurnDegrees)
                                   : QZMathEngine::ShortTurn(start.dHeading, target.dHeading);
    state.dHeading = QZMathEngine::WrappedHeading(start.dHeading + turn * f);
    MoveTo(state);
}

QZCameraState QZCameraWorld::GetFlightTarget() const
{
    // With no flight path, the answer is a default state.
    return m_flightPath.GetSize() < 2 ? QZCameraState() : m_flightPath[1].state;
}

void QZCameraWorld::StartFlight(const QZCameraState& target,
                                double durationMs,
                                const FlyRotationOptions* turn)
{
    // Replaces any flight in progress; the new one starts from wherever the camera now is.
    m_flightPath.RemoveAll();
    m_flightPath.Add(FlyCameraState{0.0, m_state});
    m_flightPath.Add(
        FlyCameraState{std::isfinite(durationMs) ? std::max(durationMs, 0.0) : 0.0, target});
    m_rotating = turn != nullptr;
    m_rotation = turn ? *turn : FlyRotationOptions();
    m_flightElapsed = 0.0;
    m_flying = true;
}

QZCameraState QZCameraWorld::FrameBounds(const PLTX::PltxRect2D& bounds) const
{
    QZCameraState target;
    const double centreX = (bounds.left + bounds.right) / 2.0;
    const double centreY = (bounds.bottom + bounds.top) / 2.0;
    double width = std::fabs(bounds.right - bounds.left);
    double height = std::fabs(bounds.top - bounds.bottom);
    // With no scene, bounds are read as globe degrees.
    if (!m_scene || m_scene->GetType() == 0)
    {
        // A globe: the bounds are degrees; the camera keeps radians.
        target.dLongitude = QZMathEngine::DegreesToRadians(centreX);
        target.dLatitude = QZMathEngine::DegreesToRadians(centreY);
        // Longitude degrees shrink by the cosine of the latitude, so width is scaled by it and
        // height is not.
        width *=
            QZMathEngine::DegreesToRadians(QZMathEngine::kEarthRadius) * std::cos(target.dLatitude);
        height *= QZMathEngine::DegreesToRadians(QZMathEngine::kEarthRadius);
    }
    else
    {
        target.dLongitude = centreX;
        target.dLatitude = centreY;
    }
    double extent = std::max(width, height);
    // Written this way so that NaN also falls back to the smallest extent. For planar bounds 0 to
    // 200 by 0 to 100, the centre is (100, 50), the extent is 200 and the altitude is about 173.2.
    if (!(extent >= kSmallestExtent))
        extent = kSmallestExtent;
    target.dAltitude = extent * kHeightPerExtent;
    target.dSecondAltitude = target.dAltitude;
    return target;
}

void QZCameraWorld::GetCameraState(QZCameraState* state) const
{
    if (state)
        *state = m_state;
}

void QZCameraWorld::SetCameraState(const QZCameraState* state)
{
    QZCallJournal::Record("QZCameraWorld::SetCameraState");
    // Setting a state does not stop a flight; the next AdvanceFlight overwrites it.
    if (!state)
        return;
    m_state = *state;
    m_matricesCurrent = false;
}

// Moves without a journal entry, so flight steps are not recorded.
void QZCameraWorld::MoveTo(const QZCameraState& state)
{
    m_state = state;
    m_matricesCurrent = false;
}

void QZCameraWorld::GetFirstPersonCameraState(QZCameraState* state) const
{
    if (state)
        *state = m_firstPersonState;
}

void QZCameraWorld::SetFirstPersonCameraState(const QZCameraState* state)
{
    QZCallJournal::Record("QZCameraWorld::SetFirstPersonCameraState");
    if (!state)
        return;
    m_firstPersonState = *state;
    m_matricesCurrent = false;
}

void QZCameraWorld::ViewEntire()
{
    QZCallJournal::Record("QZCameraWorld::ViewEntire");
    // Any flight keeps running and will move the camera away again.
    m_state = QZCameraState();
    m_state.dAltitude = 2.0e7;
    m_matricesCurrent = false;
}

void QZCameraWorld::Update()
{
    QZCallJournal::Record("QZCameraWorld::Update");
    m_matricesCurrent = true;
}

} // namespace QZR
