/*
 * Adds the scripted conversion from a 2D list to a 3D one, delegating to the shared builder that
 * sets each point at height 0.
 */
#include "Geometry/VXPoint2Ds.h"

VXPoint2Ds::VXPoint2Ds()
{
    registerClassMembers<VXPoint2Ds>([](auto& r)
                                     { r.Method("ToPoint3Ds", &VXPoint2Ds::ToPoint3Ds); });
}

boost::shared_ptr<VXPoint3Ds> VXPoint2Ds::ToPoint3Ds() const
{
    return MakePoint3DsOnGround(GetArray());
}
