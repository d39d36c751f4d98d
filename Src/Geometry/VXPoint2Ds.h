#pragma once

#include "Geometry/VXPoint2D.h"
#include "Geometry/VXPoint3DsFwd.h"
#include "Geometry/VXPointList.h"

/// A list of 2D points of the page.
class VXPoint2Ds : public VXPointList<VXPoint2D, PLTX::PltxPoint2D>
{
public:
    VXPoint2Ds();

    /// A new list with one point (x, y, 0) per point, in order.
    boost::shared_ptr<VXPoint3Ds> ToPoint3Ds() const;
};
