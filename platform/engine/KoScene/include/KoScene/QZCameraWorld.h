#pragma once

#include <KoBase/PltxArray.h>
#include <KoBase/PltxRect2D.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZObject.h>
#include <KoBase3D/QZCameraState.h>
#include <KoRender/QZFrustum.h>
#include <KoScene/FlyCameraState.h>
#include <cstdint>

namespace QZR
{
class QZGeometry;
class QZScene3D;

/// End-of-flight function of a camera, with the user value given with it.
using QZEndFlyFunc = void (*)(uint64_t userValue);

/// A named camera of a scene, with its frustum; the scene makes it and deletes it with itself.
class QZCameraWorld : public QZFrustum, public QZInstanceCounter<QZCameraWorld>
{
public:
    explicit QZCameraWorld(const PLTX::PltxUnicodeString& name);
    ~QZCameraWorld() override;

    /// The name the scene made it with.
    const PLTX::PltxUnicodeString& GetName() const { return m_name; }

    /// Installs the function called when a flight of the camera ends (null for none); recorded
    /// in the call journal.
    void SetEndFlyFunc(QZEndFlyFunc func, uint64_t userValue);
    QZEndFlyFunc GetEndFlyFunc() const { return m_endFlyFunc; }
    uint64_t GetEndFlyUserValue() const { return m_endFlyUserValue; }

    /// Ends the current flight: calls the end-of-flight function, if any, on this thread.
    void EndFlight();

    // Flights. A flight moves the viewpoint from where it is to its target over its duration,
    // in steps the scene's frames take (`AdvanceFlight`); when it arrives the end-of-flight
    // function is called once. A new flight replaces the one under way, which then never ends.
    /// Flies to the viewpoint (engine units) in `duration` milliseconds (0 or less: at the next
    /// frame); nothing for null. Recorded in the call journal with the duration.
    virtual void FlyToCameraState(const QZCameraState* target, int64_t duration);
    /// Flies straight above the centre of the bounds (degrees in a globe scene, the scene's
    /// units in a plane), high enough to show them all (at least 100 m up), tilt and heading 0;
    /// nothing for null. `flags` is kept for the engine's own use. Recorded with the duration.
    virtual void FlyToBounds(const PLTX::PltxRect2D* bounds, int64_t duration, int flags);
    /// As `FlyToBounds` with the geometry's bounds; nothing for null. Recorded with the
    /// duration.
    virtual void FlyToGeometry(const QZGeometry* geometry, int64_t duration);
    /// Circles the centre of the geometry's bounds once at the current altitude: the viewpoint
    /// moves to the centre and the heading turns a full turn at `degreesPerSecond`. Nothing for
    /// null, or a speed that is not above 0. Recorded with the speed.
    void RotateTo(const QZGeometry* geometry, double degreesPerSecond);
    /// Moves the flight under way on by `elapsedMs` milliseconds of frame time; at its end the
    /// viewpoint is the target and the end-of-flight function is called.
    void AdvanceFlight(double elapsedMs);
    /// True while a flight is under way.
    bool IsFlying() const { return m_flying; }
    /// The keys of the last flight started: where it began and its target, with their times.
    const PLTX::PltxArray<FlyCameraState>& GetFlightPath() const { return m_flightPath; }
    /// The target of the last flight started (engine units); all zeros before the first.
    QZCameraState GetFlightTarget() const;
    /// The duration, in milliseconds, of the last flight started, as it was given.
    int64_t GetFlightDuration() const { return m_flightDuration; }
    /// The scene the camera belongs to (set by the scene that makes it); null for none.
    void SetScene(QZScene3D* scene) { m_scene = scene; }
    QZScene3D* GetScene() const { return m_scene; }

    /// Stops whatever moves the camera on its own (flight, inertia) without ending a flight;
    /// recorded in the call journal.
    virtual void ResetMotion();

    // Viewpoint, walking and collision.
    /// Copies the camera's viewpoint (angles in radians; places in radians in a globe scene)
    /// into `state`; nothing for null.
    void GetCameraState(QZCameraState* state) const;
    /// Moves the camera to the viewpoint; nothing for null. Recorded in the call journal.
    void SetCameraState(const QZCameraState* state);
    /// Moves the camera to the viewpoint without a journal entry, as flights and routes do on
    /// every frame.
    void MoveTo(const QZCameraState& state);
    /// As GetCameraState for the first-person viewpoint, whose second altitude is its eye
    /// height.
    void GetFirstPersonCameraState(QZCameraState* state) const;
    /// As SetCameraState for the first-person viewpoint; recorded in the call journal.
    void SetFirstPersonCameraState(const QZCameraState* state);
    /// Shows the whole globe from straight above longitude 0, latitude 0; recorded in the call
    /// journal.
    virtual void ViewEntire();
    /// Brings the view and projection matrices up to date with the viewpoint and the frustum;
    /// recorded in the call journal.
    virtual void Update();
    /// True while the view and projection matrices are up to date: after Update, until the
    /// viewpoint changes. False when made.
    bool GetViewProjectMatrixState() const { return m_matricesCurrent; }

    /// Whether the camera stops at walls when it moves indoors; false when made.
    void SetIndoorColliDetection(bool detect) { m_collisionDetection = detect; }
    bool GetIndoorColliDetection() const { return m_collisionDetection; }
    /// How close to a wall the camera stops, in metres; 1 when made.
    void SetIndoorColliDistance(double distance) { m_collisionDistance = distance; }
    double GetIndoorColliDistance() const { return m_collisionDistance; }
    /// How the camera walks (the engine's codes); 0 when made.
    void SetWalkingMode(int mode) { m_walkingMode = mode; }
    int GetWalkingMode() const { return m_walkingMode; }

private:
    void
    StartFlight(const QZCameraState& target, double durationMs, const FlyRotationOptions* turn);
    QZCameraState FrameBounds(const PLTX::PltxRect2D& bounds) const;

    PLTX::PltxUnicodeString m_name;
    QZScene3D* m_scene = nullptr;
    bool m_flying = false;
    PLTX::PltxArray<FlyCameraState> m_flightPath;
    FlyRotationOptions m_rotation;
    bool m_rotating = false;
    int64_t m_flightDuration = 0;
    double m_flightElapsed = 0.0;
    QZEndFlyFunc m_endFlyFunc = nullptr;
    uint64_t m_endFlyUserValue = 0;
    QZCameraState m_state;
    QZCameraState m_firstPersonState;
    bool m_matricesCurrent = false;
    bool m_collisionDetection = false;
    double m_collisionDistance = 1.0;
    int m_walkingMode = 0;
};

} // namespace QZR
