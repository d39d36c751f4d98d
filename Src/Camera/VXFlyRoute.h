#pragma once

#include "Base/EngineHolder.h"
#include "Base/EngineRows.h"

#include <KoScene/QZFlyRoute.h>
#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>
#include <string>

class VXGeoLine3D;
class VXGeoStyle3D;
class VXRouteStops;

/// A flight route of the page, over an engine route. A new object makes its own route and owns
/// it until a route list takes it; an object handed out by a list is a view that keeps the
/// list's object alive and checks that the route still exists. Without a live route every call
/// gives its failure value (0, false, "", null) and changes nothing.
class VXFlyRoute : public FB::JSAPIAuto,
                   public boost::enable_shared_from_this<VXFlyRoute>,
                   public EngineRows<VXFlyRoute, QZR::QZFlyRoute>
{
public:
    /// A route of its own, made new and empty.
    VXFlyRoute();
    /// A view of the route held inside `holder`'s engine object, which it keeps alive.
    VXFlyRoute(QZR::QZFlyRoute* route, const boost::shared_ptr<const FB::JSAPI>& holder);
    ~VXFlyRoute() override;

    /// "Name": the route's name, by which its list finds it. A name holding U+0000, U+FFFE or
    /// U+FFFF, which no route file can hold, is refused with a log record, and the route keeps
    /// its name.
    /// "DefaultStyle": the same object on every read, a view of the route's current style.
    boost::shared_ptr<VXGeoStyle3D> GetDefaultStyle();
    /// Copies the style's engine style into the route's; no style: nothing.
    void SetDefaultStyle(const boost::shared_ptr<VXGeoStyle3D>& style);
    /// "IsStopsVisible": whether the stops are drawn in the scene.
    /// Sets the flag, then has the flight manager of the route's scene update.
    /// "IsLinesVisible": whether the line through the stops is drawn in the scene.
    /// As "IsStopsVisible".
    /// "IsAltitudeFixed": whether the route flies with a fixed altitude; kept with the route and in
    /// its XML.
    /// "IsHeadingFixed": whether the route flies with a fixed heading; kept with the route and in
    /// its XML.
    /// "IsTiltFixed": whether the route flies with a fixed tilt; kept with the route and in its
    /// XML.
    /// "IsFlyingLoop": whether the flight starts again at the end.
    /// "IsFlyAlongTheRoute": whether the camera heads along the route; kept with the route and in
    /// its XML.
    /// "Speed": the speed of the flight where a stop sets none, in metres per second; a number
    /// that is not finite is refused with a log record, and the route keeps its speed.
    void SetIsStopsVisible(bool visible);
    void SetIsLinesVisible(bool visible);
    /// "RouteStops": a new view of the route's stop list on every read.
    boost::shared_ptr<VXRouteStops> GetRouteStops();
    /// The route takes the list's engine list as its own (no copy); nothing for no list or a
    /// list another route holds.
    void SetRouteStops(const boost::shared_ptr<VXRouteStops>& stops);
    /// "FromXML": replaces the route by the "FlyRoute" element of the XML (the route file format
    /// of the reference); false, with the route kept and a log record, for bad XML, a root other
    /// than "FlyRoute" or a stop angle out of range. An element inside that the format does not
    /// have is skipped with one warning.
    bool FromXML(const std::string& xml);
    /// "ToXML": the route as a "FlyRoute" element of the route file format; "" without a route.
    std::string ToXML() const;
    /// A new owning line through the stops; null for a route without stops.
    boost::shared_ptr<VXGeoLine3D> ToGeoLine3D() const;
    /// Replaces the stops by the line's points, their cameras brought into range as a stop's
    /// "Camera" brings them; false without a valid engine line, and false with a log record, the
    /// stops kept, for a point that is not finite.
    bool FromGeoLine3D(const boost::shared_ptr<VXGeoLine3D>& line);

    /// The engine route; null when there is none any more.
    QZR::QZFlyRoute* GetQZFlyRoute() const { return m_route.Get(); }
    /// Called once a list holds the route: the object becomes a view that keeps `list` alive.
    void HandOver(const boost::shared_ptr<const FB::JSAPI>& list);

private:
    void RefreshScene() const;

    // Declared first, so the holder goes last.
    boost::shared_ptr<const FB::JSAPI> m_holder;
    EngineHolder<QZR::QZFlyRoute> m_route;
    boost::shared_ptr<VXGeoStyle3D> m_defaultStyle;

    friend class EngineRows<VXFlyRoute, QZR::QZFlyRoute>;
    QZR::QZFlyRoute* GetEngine() const { return m_route.Get(); }
};
