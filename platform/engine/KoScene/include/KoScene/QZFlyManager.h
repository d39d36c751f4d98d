#pragma once

#include <KoBase/QZObject.h>
#include <KoScene/QZFlyRoutes.h>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace QZR
{
class QZScene3D;

/// The engine's flight manager: plays the current route of its own route list with the camera
/// "Camera" of the scene it is bound to, moved on by the scene's frames. Whoever makes it
/// deletes it; it does not own its scene, and unbinds itself from the scene when deleted.
///
/// A route plays stop by stop: the camera waits at a stop for its wait time, then flies to the
/// next stop (excluded stops are passed by) over the stop's duration. The play time of the
/// route is the sum of those times, in seconds, stretched to the global progress time when one
/// is set. Progress runs from 0 to 1. At the end the flight stops at progress 1, or starts
/// again when the route loops.
class QZFlyManager : public QZObject, public QZInstanceCounter<QZFlyManager>
{
public:
    /// Flight status codes.
    static constexpr int kStopped = 0;
    static constexpr int kPaused = 1;
    static constexpr int kFlying = 2;

    QZFlyManager();
    ~QZFlyManager() override;

    /// Binds the manager to the scene whose camera it moves (null for none), unbinding it from
    /// the scene it had; recorded in the call journal.
    void SetScene(QZScene3D* scene);
    /// The scene the manager is bound to; null when none.
    QZScene3D* GetScene() const { return m_scene; }
    /// The manager's own route list; never null.
    QZFlyRoutes* GetRoutes() { return &m_routes; }

    /// Starts the current route from its start stop when stopped, or goes on when paused.
    /// Recorded in the call journal.
    void Play();
    /// Holds the flight where it is (at the start when stopped). Recorded in the call journal.
    void Pause();
    /// Ends the flight and goes back to progress 0. Recorded in the call journal.
    void Stop();
    /// Works the current route's values out again and puts the camera where the progress is.
    /// Recorded in the call journal.
    void Update();
    /// 0 stopped, 1 paused, 2 flying.
    int GetFlyStatus() const { return m_status; }

    /// The play time, in seconds, that the whole route should take (0 or less: its own times).
    void SetGlobalProgressTime(double seconds);
    /// The play time of the current route in seconds: the global progress time when one is set,
    /// else the sum of its stops' times; 0 without a current route with stops.
    double CalcGlobalProgressTime() const;
    /// How much of the route is played, 0 to 1.
    double GetCurrentProgress() const;
    /// Moves the flight to that share of the route (clamped to 0 to 1) and the camera with it.
    void SetCurrentProgress(double progress);
    /// Index, in the route's stops, of the stop last reached; -1 before any.
    int GetCurrentStopIndex() const { return m_currentStop; }
    /// Moves the flight to the arrival at that stop; nothing outside the route's stops.
    void SetCurrentStopIndex(int index);
    /// Play time factor, 1 when made; 0 or less holds the flight.
    double GetPlayRate() const { return m_playRate; }
    void SetPlayRate(double rate) { m_playRate = rate; }
    /// Index of the stop reached since the previous call, then forgets it; -1 when none was. When
    /// a looping route starts again, the last stop is the one reported (unless it was already).
    int GetArrivedNewStopIndex();

    /// Moves a flight under way on by `elapsedMs` milliseconds of frame time (called by the
    /// scene's frames).
    void Advance(double elapsedMs);

private:
    struct Leg
    {
        int stop;       // index in the route's stops
        double arrive;  // seconds from the start
        double leave;   // arrive + wait
        double flyTime; // seconds to the next leg's stop
    };
    /// The current route's legs from its start stop, with the play time in `total`; worked out
    /// again only when the route, its stops or the global progress time changed since the last
    /// call.
    const std::vector<Leg>& Legs(double* total) const;
    void BuildLegs() const;
    void PlaceCamera(const std::vector<Leg>& legs, bool reportArrivals);

    QZScene3D* m_scene = nullptr;
    QZFlyRoutes m_routes;
    int m_status = kStopped;
    double m_globalTime = 0.0;
    double m_elapsed = 0.0;
    double m_playRate = 1.0;
    int m_currentStop = -1;
    int m_arrivedStop = -1;
    // The legs last worked out, and what they were worked out from.
    mutable std::vector<Leg> m_legs;
    mutable double m_legsTotal = 0.0;
    mutable uint64_t m_legsRevision = 0;
    mutable double m_legsGlobalTime = 0.0;
    // The leg the camera was placed on last (an index into the legs, checked before use).
    std::size_t m_placedLeg = 0;
};

} // namespace QZR
