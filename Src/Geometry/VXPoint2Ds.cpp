#include "Geometry/VXPoint2Ds.h"

#include "Geometry/VXPoint3Ds.h"

VXPoint2Ds::VXPoint2Ds()
{
    registerClassMembers<VXPoint2Ds>([](auto& r)
                                     { r.Method("ToPoint3Ds", &VXPoint2Ds::ToPoint3Ds); });
}

boost::shared_ptr<VXPoint3Ds> VXPoint2Ds::ToPoint3Ds() const
{
    auto list = boost::make_shared<VXPoint3Ds>();
    for (uint32_t i = 0; i < GetArray().GetSize(); ++i)
    {
        const PLTX::PltxPoint2D& point = GetArray().ElementAt(i);
        list->GetArray().Add(PLTX::PltxPoint3D(point.x, point.y, 0));
    }
    return list;
}
