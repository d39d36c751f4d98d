#pragma once

#include "Geometry/VXPoint3D.h"
#include "Geometry/VXPoint3DsFwd.h"
#include "Geometry/VXPointList.h"

class VXPoint2Ds;

/// A list of 3D points of the page.
class VXPoint3Ds : public VXPointList<VXPoint3D, PLTX::PltxPoint3D>
{
public:
    VXPoint3Ds();

    /// A new list with one point (x, y) per point, in order.
    boost::shared_ptr<VXPoint2Ds> ToPoint2Ds() const;
};
