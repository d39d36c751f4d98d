/*
 * Runs one-shot camera flights on the engine camera named "Camera" of the linked scene. Each
 * public method first checks its argument and finds the camera, which needs a scene. It then
 * passes the target through WhyNoFlight and CanFly, and only after that calls the engine camera. A
 * failure at any step returns without moving the camera. Viewpoint flights share FlyToState, which
 * converts a copy of the state to engine units before flying.
 */
#include "Camera/VXFlyingOperator.h"

#include "Camera/VXCamera.h"
#include "Camera/VXLookAt.h"
#include "Geometry/VXGeometry.h"
#include "Geometry/VXRectangle2D.h"
#include "Geometry3D/VXGeometry3D.h"
#include "Services/VXSupportTools.h"

#include <KoGeometry/QZGeometry.h>
#include <KoScene/QZCameraWorld.h>
#include <KoScene/QZScene3D.h>
#include <KoToolkit/QZLogFile.h>
#include <algorithm>
#include <cmath>
#include <initializer_list>

using PLTX::PltxUnicodeString;

namespace
{
/// Why the engine camera cannot fly to a target given by `values` whose latitudes run from
/// `south` to `north` (degrees in a globe scene, plain y elsewhere); "" when it can.
PltxUnicodeString
WhyNoFlight(std::initializer_list<double> values, double south, double north, int sceneType)
{
    // std::isfinite fails for both NaN and infinities; an empty list passes.
    if (!std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); }))
        return u"a value is not a finite number";
    // Only scene type 0 gets the latitude test. When both ends are out, the south one is named, so
    // south -95 and north 100 report -95.
    if (sceneType == 0 && (south < -90.0 || north > 90.0))
        return PltxUnicodeString(u"latitude ") +
               PltxUnicodeString::From(south < -90.0 ? south : north) + u" is outside -90 to 90";
    // An empty reason is what CanFly takes as permission to fly.
    return PltxUnicodeString();
}

/// True when the flight can go; else logs why nothing flies.
bool CanFly(const char* call, const PltxUnicodeString& why)
{
    // Logs only on refusal, under the public call's name.
    if (why.IsEmpty())
        return true;
    QZ_LOG(300, PltxUnicodeString(call) + u": " + why + u"; nothing flies");
    return false;
}

/// Why nothing can fly to the geometry, by its bounds; "" when it can.
PltxUnicodeString WhyNoFlight(const QZR::QZGeometry& geometry, int sceneType)
{
    // Invalid coordinates are tested before the bounds are read.
    if (!geometry.IsValid())
        return u"the geometry has no valid coordinates";
    const PLTX::PltxRect2D b = geometry.GetBounds();
    // Bottom and top go in as south and north as they stand; FlyToBounds orders them first.
    return WhyNoFlight({b.left, b.top, b.right, b.bottom}, b.bottom, b.top, sceneType);
}
} // namespace

VXFlyingOperator::VXFlyingOperator(const SceneLink& scene) : m_scene(scene)
{
    using S = VXFlyingOperator;
    registerClassMembers<S>(
        [](auto& r)
        {
            // Flights.
            r.Method("FlyTo", &S::FlyTo);
            r.Method("FlyToLookAt", &S::FlyToLookAt);
            r.Method("FlyToBounds", &S::FlyToBounds);
            r.Method("FlyToGeometry", &S::FlyToGeometry);
            r.Method("Play", &S::Play);
            r.Method("FlyCircle", &S::FlyCircle);
        });
}

VXFlyingOperator::~VXFlyingOperator() = default;

QZR::QZCameraWorld* VXFlyingOperator::GetCamera() const
{
    QZR::QZScene3D* scene = GetQZScene3D();
    // Null whenever the scene link has no engine scene.
    return scene ? scene->GetCamera(u"Camera") : nullptr;
}

void VXFlyingOperator::FlyToState(const char* call, const QZR::QZCameraState& state, int duration)
{
    QZR::QZScene3D* scene = GetQZScene3D();
    QZR::QZCameraWorld* camera = GetCamera();
    // The state's own latitude is both ends of the range, so it alone is tested against -90 to 90.
    if (!scene || !camera ||
        !CanFly(call,
                WhyNoFlight({state.dLongitude,
                             state.dLatitude,
                             state.dAltitude,
                             state.dTilt,
                             state.dHeading,
                             state.dSecondAltitude},
                            state.dLatitude,
                            state.dLatitude,
                            scene->GetType())))
        return;
    // Converted as a copy, so the caller's camera or look-at keeps its degrees.
    QZR::QZCameraState target = state;
    VXSupportTools::CameraStateToRadians(target, scene->GetType());
    // A negative duration becomes 0.
    camera->FlyToCameraState(&target, std::max(duration, 0));
}

void VXFlyingOperator::FlyTo(const boost::shared_ptr<VXCamera>& camera, int duration, int)
{
    if (camera)
        FlyToState("FlyTo", camera->GetCameraState(), duration);
    else
        QZ_LOG(300, PLTX::PltxUnicodeString("FlyTo: no camera given; nothing flies"));
}

void VXFlyingOperator::FlyToLookAt(const boost::shared_ptr<VXLookAt>& lookAt, int duration)
{
    if (lookAt)
        FlyToState("FlyToLookAt", lookAt->GetCameraState(), duration);
    else
        QZ_LOG(300, PLTX::PltxUnicodeString("FlyToLookAt: no look-at given; nothing flies"));
}

void VXFlyingOperator::FlyToBounds(const boost::shared_ptr<VXRectangle2D>& bounds, int duration)
{
    if (!bounds)
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("FlyToBounds: no rectangle given; nothing flies"));
        return;
    }
    QZR::QZCameraWorld* camera = GetCamera();
    const PLTX::PltxRect2D& b = bounds->GetValue();
    // A non-null camera implies an engine scene, because GetCamera returns null without one, so
    // GetQZScene3D() is dereferenced only after the camera test. min/max accept either
    // orientation: bottom 95, top 10 gives south 10 and north 95, which scene type 0 refuses for
    // 95.
    if (!camera || !CanFly("FlyToBounds",
                           WhyNoFlight({b.left, b.top, b.right, b.bottom},
                                       std::min(b.bottom, b.top),
                                       std::max(b.bottom, b.top),
                                       GetQZScene3D()->GetType())))
        return;
    // The rectangle goes in unconverted.
    camera->FlyToBounds(&b, std::max(duration, 0), 0);
}

void VXFlyingOperator::FlyToGeometry(const boost::shared_ptr<VXGeometry>& geometry,
                                     int duration,
                                     int secondDuration)
{
    const QZR::QZGeometry* engineGeometry = geometry ? geometry->GetQZGeometry() : nullptr;
    if (!engineGeometry)
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("FlyToGeometry: no geometry given; nothing flies"));
        return;
    }
    QZR::QZCameraWorld* camera = GetCamera();
    if (!camera ||
        !CanFly("FlyToGeometry", WhyNoFlight(*engineGeometry, GetQZScene3D()->GetType())))
        return;
    // Only the first duration is checked: -1 and 500 fly in 500, and a negative second duration is
    // passed on as it is.
    camera->FlyToGeometry(engineGeometry, duration < 0 ? secondDuration : duration);
}

void VXFlyingOperator::Play(const FB::variant&, double, double) {}

void VXFlyingOperator::FlyCircle(const boost::shared_ptr<VXGeometry3D>& geometry, double speed)
{
    const QZR::QZGeometry* engineGeometry = geometry ? geometry->GetQZGeometry() : nullptr;
    if (!engineGeometry)
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("FlyCircle: no geometry given; nothing turns"));
        return;
    }
    QZR::QZCameraWorld* camera = GetCamera();
    if (!camera)
        return;
    // !(speed > 0.0) catches 0, negatives and NaN; isfinite catches +infinity. The speed is
    // checked before the geometry's bounds.
    if (!(speed > 0.0) || !std::isfinite(speed))
    {
        QZ_LOG(300,
               PltxUnicodeString(u"FlyCircle: the speed ") + PltxUnicodeString::From(speed) +
                   u" is not a finite number above 0; nothing turns");
        return;
    }
    if (CanFly("FlyCircle", WhyNoFlight(*engineGeometry, GetQZScene3D()->GetType())))
        camera->RotateTo(engineGeometry, speed);
}
