/*
 * Converts between 3D and 2D point lists by copying values: ToPoint2Ds drops each z, and
 * MakePoint3DsOnGround builds a 3D list with every z set to 0. It also defines the scripting-class
 * hook from the forward header, so code that sees only the declaration can hand a 3D list to the
 * page.
 */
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

FB::JSAPIPtr
FB::DeclaredScriptClass<VXPoint3Ds>::object(const boost::shared_ptr<VXPoint3Ds>& points)
{
    // A VXPoint3Ds is already a scripting object, so the pointer converts straight to JSAPIPtr.
    return points;
}

boost::shared_ptr<VXPoint3Ds> MakePoint3DsOnGround(const PLTX::PltxArray<PLTX::PltxPoint2D>& points)
{
    auto list = boost::make_shared<VXPoint3Ds>();
    for (uint32_t i = 0; i < points.GetSize(); ++i)
    {
        const PLTX::PltxPoint2D& point = points.ElementAt(i);
        list->GetArray().Add(PLTX::PltxPoint3D(point.x, point.y, 0));
    }
    return list;
}
