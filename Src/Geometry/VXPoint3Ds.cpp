#include "Geometry/VXPoint3Ds.h"

#include "Geometry/VXPoint2Ds.h"

VXPoint3Ds::VXPoint3Ds()
{
    registerClassMembers<VXPoint3Ds>([](auto& r)
                                     { r.Method("ToPoint2Ds", &VXPoint3Ds::ToPoint2Ds); });
}

boost::shared_ptr<VXPoint2Ds> VXPoint3Ds::ToPoint2Ds() const
{
    auto list = boost::make_shared<VXPoint2Ds>();
    for (uint32_t i = 0; i < GetArray().GetSize(); ++i)
    {
        const PLTX::PltxPoint3D& point = GetArray().ElementAt(i);
        list->GetArray().Add(PLTX::PltxPoint2D(point.x, point.y));
    }
    return list;
}
