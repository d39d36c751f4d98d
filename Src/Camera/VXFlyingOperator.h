#pragma once

#include "Base/SceneLink.h"

#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>

namespace QZR
{
struct QZCameraState;
class QZCameraWorld;
} // namespace QZR

class VXCamera;
class VXGeoLine3D;
class VXGeometry;
class VXGeometry3D;
class VXLookAt;
class VXRectangle2D;

/// The page's one-shot camera flights on its scene, reached through the scene's
/// "FlyingOperator". It reaches the engine scene through the scene object, so once the scene
/// has detached it touches nothing. Every method returns nothing; a missing scene, camera or
/// engine geometry makes it do nothing, and a missing argument is logged. A target the engine
/// camera cannot take flies nothing either and is logged with its reason: a value that is not a
/// finite number, a latitude outside -90 to 90 in a globe scene, a geometry without valid
/// coordinates, a turn speed that is not above 0. Durations are milliseconds; the end of a
/// flight reaches the page as the control's "onFlownEnd" (none when nothing flies).
class VXFlyingOperator : public FB::JSAPIAuto
{
public:
    /// An operator on the scene (on none when the link is empty).
    explicit VXFlyingOperator(const SceneLink& scene = SceneLink());
    ~VXFlyingOperator() override;

    /// "FlyTo": flies to the camera's viewpoint (degrees, converted as a copy); a duration of 0
    /// or less becomes 0; the third number is accepted and ignored. A viewpoint the camera
    /// cannot take (a number that is not finite; in a globe scene a latitude outside -90 to 90)
    /// flies nothing and is logged, and no "onFlownEnd" follows.
    void FlyTo(const boost::shared_ptr<VXCamera>& camera, int duration, int unused);
    /// "FlyToLookAt": as "FlyTo" with a look-at (its range in the altitude slot), refused alike.
    void FlyToLookAt(const boost::shared_ptr<VXLookAt>& lookAt, int duration);
    /// "FlyToBounds": frames the rectangle (no unit conversion); a negative duration becomes 0.
    /// Edges as "FlyTo" refuses them fly nothing and are logged.
    void FlyToBounds(const boost::shared_ptr<VXRectangle2D>& bounds, int duration);
    /// "FlyToGeometry": frames the geometry; a negative first duration gives way to the second,
    /// passed unchanged. A geometry without valid coordinates, or whose bounds "FlyToBounds"
    /// refuses, flies nothing and is logged.
    void
    FlyToGeometry(const boost::shared_ptr<VXGeometry>& geometry, int duration, int secondDuration);
    /// "Play": never moves the camera.
    void Play(const FB::variant& line, double first, double second);
    /// "FlyCircle": circles the geometry; the number is the turn's speed in degrees per second.
    /// A speed that is not a finite number above 0, or a geometry "FlyToGeometry" refuses, turns
    /// nothing and is logged.
    void FlyCircle(const boost::shared_ptr<VXGeometry3D>& geometry, double speed);

    /// The engine scene the flights move; null before the scene attached and after it detached.
    QZR::QZScene3D* GetQZScene3D() const { return m_scene.GetQZScene3D(); }

private:
    /// Flies to the viewpoint (degrees); a viewpoint the engine cannot take (a value that is not
    /// a finite number; in a globe scene a latitude outside -90 to 90) is logged under `call`.
    void FlyToState(const char* call, const QZR::QZCameraState& state, int duration);
    QZR::QZCameraWorld* GetCamera() const;

    SceneLink m_scene;
};
