/*
 * Holds the outcome for one sightline target as four points and a visibility flag, exposed to
 * script as read-only properties.
 */
#include "Analysis/VXSightlineResult.h"

#include "Geometry/VXPoint3D.h"

VXSightlineResult::VXSightlineResult()
{
    using S = VXSightlineResult;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.Get("ViewPosition", &S::GetViewPosition);
            r.Get("TargetPoint", &S::GetTargetPoint);
            r.Get("BarrierPoint", &S::GetBarrierPoint);
            r.Get("ReflectionPoint", &S::GetReflectionPoint);
            r.Get("Visible", &S::GetVisible);
        });
}

// Delegates to the default constructor so the script properties are registered before the fields
// are filled.
VXSightlineResult::VXSightlineResult(const boost::shared_ptr<VXPoint3D>& viewPosition,
                                     const boost::shared_ptr<VXPoint3D>& targetPoint,
                                     const boost::shared_ptr<VXPoint3D>& barrierPoint,
                                     const boost::shared_ptr<VXPoint3D>& reflectionPoint,
                                     bool visible)
    : VXSightlineResult()
{
    // The fields are assigned in the body because a delegating constructor cannot also use a
    // member initialiser list.
    m_viewPosition = viewPosition;
    m_targetPoint = targetPoint;
    m_barrierPoint = barrierPoint;
    m_reflectionPoint = reflectionPoint;
    m_visible = visible;
}

VXSightlineResult::~VXSightlineResult() = default;
