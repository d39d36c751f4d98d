#pragma once

#include <KoBase/QZObject.h>

namespace QZR
{
/// The viewing volume of a camera: its field of view and its near and far clip distances.
class QZFrustum : public QZObject
{
public:
    QZFrustum();
    ~QZFrustum() override;

    /// The vertical field of view, in radians (π/4 when made).
    virtual double GetFov() const;
    virtual void SetFov(double fov);

    /// Distance to the near clip plane, in metres (1 when made).
    double GetNearDist() const { return m_near; }
    void SetNearDist(double distance);
    /// Distance to the far clip plane, in metres (10^8 when made).
    double GetFarDist() const { return m_far; }
    void SetFarDist(double distance);

private:
    double m_fov = 0.7853981633974483;
    double m_near = 1.0;
    double m_far = 1.0e8;
};

} // namespace QZR
