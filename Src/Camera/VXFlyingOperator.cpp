#include "Camera/VXFlyingOperator.h"

#include "Camera/VXCamera.h"
#include "Camera/VXLookAt.h"
#include "Geometry/VXGeometry.h"
#include "Geometry/VXRectangle2D.h"
#include "Geometry3D/VXGeometry3D.h"
#include "Services/VXSupportTools.h"

#include <KoScene/QZCameraWorld.h>
#include <KoScene/QZScene3D.h>
#include <KoToolkit/QZLogFile.h>
#include <algorithm>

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
    return scene ? scene->GetCamera(u"Camera") : nullptr;
}

void VXFlyingOperator::FlyToState(const QZR::QZCameraState& state, int duration)
{
    QZR::QZScene3D* scene = GetQZScene3D();
    QZR::QZCameraWorld* camera = GetCamera();
    if (!scene || !camera)
        return;
    QZR::QZCameraState target = state;
    VXSupportTools::CameraStateToRadians(target, scene->GetType());
    camera->FlyToCameraState(&target, std::max(duration, 0));
}

void VXFlyingOperator::FlyTo(const boost::shared_ptr<VXCamera>& camera, int duration, int)
{
    if (camera)
        FlyToState(camera->GetCameraState(), duration);
    else
        QZ_LOG(300, PLTX::PltxUnicodeString("FlyTo: no camera given; nothing flies"));
}

void VXFlyingOperator::FlyToLookAt(const boost::shared_ptr<VXLookAt>& lookAt, int duration)
{
    if (lookAt)
        FlyToState(lookAt->GetCameraState(), duration);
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
    if (!camera)
        return;
    camera->FlyToBounds(&bounds->GetValue(), std::max(duration, 0), 0);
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
    if (!camera)
        return;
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
    if (QZR::QZCameraWorld* camera = GetCamera())
        camera->RotateTo(engineGeometry, speed);
}
