#pragma once

#include <KoBase/PltxArray.h>
#include <KoBase/PltxPoint2D.h>
#include <boost/shared_ptr.hpp>
#include <firebreath/DeclaredScriptClass.h>

class VXPoint3Ds;

/// 3D point lists as code that only declares the class may use them (the 2D list does): rows
/// hand them to the page as "VXPoint3Ds". Defined with the class.
template <> struct FB::DeclaredScriptClass<VXPoint3Ds>
{
    static constexpr const char* name = "VXPoint3Ds";
    /// The same object as a scripting object; empty for empty.
    static FB::JSAPIPtr object(const boost::shared_ptr<VXPoint3Ds>& points);
};

/// A new list with one point (x, y, 0) per point, in order.
boost::shared_ptr<VXPoint3Ds>
MakePoint3DsOnGround(const PLTX::PltxArray<PLTX::PltxPoint2D>& points);
