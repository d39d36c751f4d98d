#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZObject.h>
#include <KoBase3D/QZCameraState.h>
#include <KoRender/QZFrustum.h>
#include <cstdint>

namespace QZR
{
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

    /// Stops whatever moves the camera on its own (flight, inertia) without ending a flight;
    /// recorded in the call journal.
    virtual void ResetMotion();

    // Viewpoint, walking and collision.
    /// Copies the camera's viewpoint (angles in radians; places in radians in a globe scene)
    /// into `state`; nothing for null.
    void GetCameraState(QZCameraState* state) const;
    /// Moves the camera to the viewpoint; nothing for null. Recorded in the call journal.
    void SetCameraState(const QZCameraState* state);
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
    PLTX::PltxUnicodeString m_name;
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
