#pragma once

#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>

class VXPoint3D;

/// The outcome of a line of sight to one target: its own points, kept as they were when the
/// result was made. An empty result gives null points and false.
class VXSightlineResult : public FB::JSAPIAuto
{
public:
    VXSightlineResult();
    /// A result of these points and visibility.
    VXSightlineResult(const boost::shared_ptr<VXPoint3D>& viewPosition,
                      const boost::shared_ptr<VXPoint3D>& targetPoint,
                      const boost::shared_ptr<VXPoint3D>& barrierPoint,
                      const boost::shared_ptr<VXPoint3D>& reflectionPoint,
                      bool visible);
    ~VXSightlineResult() override;

    /// "ViewPosition", "TargetPoint", "BarrierPoint", "ReflectionPoint": the same object on
    /// every read; null in an empty result.
    boost::shared_ptr<VXPoint3D> GetViewPosition() const { return m_viewPosition; }
    boost::shared_ptr<VXPoint3D> GetTargetPoint() const { return m_targetPoint; }
    boost::shared_ptr<VXPoint3D> GetBarrierPoint() const { return m_barrierPoint; }
    boost::shared_ptr<VXPoint3D> GetReflectionPoint() const { return m_reflectionPoint; }
    /// "Visible": true when nothing blocks the sight to the target.
    bool GetVisible() const { return m_visible; }

private:
    boost::shared_ptr<VXPoint3D> m_viewPosition;
    boost::shared_ptr<VXPoint3D> m_targetPoint;
    boost::shared_ptr<VXPoint3D> m_barrierPoint;
    boost::shared_ptr<VXPoint3D> m_reflectionPoint;
    bool m_visible = false;
};
