#pragma once

#include <KoBase3D/QZVector3d.h>

namespace QZR
{
/// A plane as its normal n and distance d: the points p with n . p + d = 0 (engine units).
struct QZPlane
{
    QZVector3d m_vNormal;
    double m_dDistance = 0.0;
};

} // namespace QZR
