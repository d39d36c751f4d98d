#pragma once

#include "GeometryScriptNames.h"
#include "ScriptNames.h"

#include <Geometry/VXPoint3D.h>
#include <Geometry/VXPoint3Ds.h>
#include <KoGeometry/QZGeometry.h>
#include <KoToolkit/QZStyle.h>
#include <KoToolkit/QZTextStyle.h>
#include <boost/make_shared.hpp>
#include <initializer_list>
#include <string>
#include <vector>

namespace gavrona::testsupport
{
inline boost::shared_ptr<VXPoint3D> Point3D(double x, double y, double z)
{
    return boost::make_shared<VXPoint3D>(PLTX::PltxPoint3D(x, y, z));
}

/// A new point list holding the points.
inline boost::shared_ptr<VXPoint3Ds> Points(std::initializer_list<PLTX::PltxPoint3D> points)
{
    auto list = boost::make_shared<VXPoint3Ds>();
    for (const PLTX::PltxPoint3D& p : points)
        list->GetArray().Add(p);
    return list;
}

/// The points of a list, for comparisons.
inline std::vector<PLTX::PltxPoint3D> PointsOf(const FB::variant& list)
{
    auto points = list.convert_cast<boost::shared_ptr<VXPoint3Ds>>();
    std::vector<PLTX::PltxPoint3D> result;
    for (uint32_t i = 0; points && i < points->GetArray().GetSize(); ++i)
        result.push_back(points->GetArray().ElementAt(i));
    return result;
}

inline int HandleOf(const boost::shared_ptr<FB::JSAPIAuto>& object)
{
    return Call(object, "GetQZGeoObject").convert_cast<int>();
}

inline bool Owns(const boost::shared_ptr<FB::JSAPIAuto>& object)
{
    return Call(object, "GetAutoRelease").convert_cast<bool>();
}

/// Live engine geometries, 3D styles and text styles now.
struct LiveEngineObjects
{
    int geometries = QZR::QZGeometry::GetLiveInstances();
    int styles = QZR::QZStyle::GetLiveInstances();
    int textStyles = QZR::QZTextStyle::GetLiveInstances();

    friend bool operator==(const LiveEngineObjects& a, const LiveEngineObjects& b)
    {
        return a.geometries == b.geometries && a.styles == b.styles && a.textStyles == b.textStyles;
    }
};

inline std::ostream& operator<<(std::ostream& out, const LiveEngineObjects& live)
{
    return out << live.geometries << " geometries, " << live.styles << " styles, "
               << live.textStyles << " text styles";
}

/// A fixture whose tests end with as many live engine geometries and styles as they began with:
/// every hand-over of an engine object leaves exactly one owner.
class NoEngineLeakTest : public testing::Test
{
protected:
    void TearDown() override
    {
        EXPECT_EQ(m_before, LiveEngineObjects()) << "engine objects leaked";
    }

    /// Live engine objects now, less those when the test began.
    LiveEngineObjects Added() const
    {
        const LiveEngineObjects now;
        LiveEngineObjects added;
        added.geometries = now.geometries - m_before.geometries;
        added.styles = now.styles - m_before.styles;
        added.textStyles = now.textStyles - m_before.textStyles;
        return added;
    }

    const LiveEngineObjects m_before;
};

} // namespace gavrona::testsupport
