#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZObject.h>
#include <memory>

namespace QZR
{
class QZFlyRouteStops;
class QZFlyRoutes;
class QZGeoLine3D;
class QZMarkup;
namespace FlyRouteXml
{
class UnknownElements;
}
class QZScene3D;
class QZStyle;

/// A named flight route: its stops in order, a default style, display and flight flags and a
/// speed (metres per second; scene units per second in a plane). It holds and deletes its stop
/// list. A route held by a route list (`GetRoutes`) is deleted by that list.
///
/// The route works out its stops' values for the way on (distance, heading, duration from the
/// speed, turn times) after its stops change, once, when one of those values is next read.
class QZFlyRoute : public QZObject, public QZInstanceCounter<QZFlyRoute>
{
public:
    /// An empty route with its own empty stop list and default style, speed 100.
    QZFlyRoute();
    QZFlyRoute(const QZFlyRoute&) = delete;
    QZFlyRoute& operator=(const QZFlyRoute&) = delete;
    ~QZFlyRoute() override;

    const PLTX::PltxUnicodeString& GetRouteName() const { return m_name; }
    void SetRouteName(const PLTX::PltxUnicodeString& name) { m_name = name; }
    /// The route's default style; never null.
    QZStyle* GetDefaultStyle() const { return m_style.get(); }
    /// Copies the style into the route's own; nothing for null.
    void SetDefaultStyle(const QZStyle* style);
    bool IsStopsVisible() const { return m_stopsVisible; }
    void SetStopsVisible(bool visible) { m_stopsVisible = visible; }
    bool IsLinesVisible() const { return m_linesVisible; }
    void SetLinesVisible(bool visible) { m_linesVisible = visible; }
    bool IsAltitudeFixed() const { return m_altitudeFixed; }
    void SetAltitudeFixed(bool fixed) { m_altitudeFixed = fixed; }
    bool IsHeadingFixed() const { return m_headingFixed; }
    void SetHeadingFixed(bool fixed) { m_headingFixed = fixed; }
    bool IsTiltFixed() const { return m_tiltFixed; }
    void SetTiltFixed(bool fixed) { m_tiltFixed = fixed; }
    /// True when the flight starts again from the first stop after the last.
    bool IsFlyingLoop() const { return m_loop; }
    void SetFlyingLoop(bool loop) { m_loop = loop; }
    bool IsFlyAlongTheRoute() const { return m_alongTheRoute; }
    void SetFlyAlongTheRoute(bool along) { m_alongTheRoute = along; }
    double GetSpeed() const { return m_speed; }
    void SetSpeed(double speed);

    /// The stop list; never null.
    QZFlyRouteStops* GetStops() const { return m_stops.get(); }
    /// Takes the list as the route's stop list and deletes the one it had; false, with nothing
    /// changed, for null or a list some route holds (this route's own list gives true).
    bool SetStops(QZFlyRouteStops* stops);
    /// Works the stops' values for the way on out again.
    void Recalculate();
    /// Called by the stop list: the stops' values for the way on are out of date.
    void MarkStale() { m_stale = true; }
    /// Works the stops' values out when they are out of date.
    void WorkOutIfStale()
    {
        if (m_stale)
            Recalculate();
    }

    /// The route as an element "FlyRoute" of the route file format; empty, with a log record,
    /// when the format cannot hold one of its values.
    PLTX::PltxUnicodeString ToXML() const;
    /// Reads a whole document whose root is "FlyRoute" in place of the route's name, flags,
    /// speed and stops; false, with nothing changed, for anything else.
    bool FromXML(const PLTX::PltxUnicodeString& xml);
    /// Writes the route as a "FlyRoute" element at the markup's main position; false, with a
    /// log record, when the format cannot hold one of its values.
    bool WriteElement(QZMarkup& markup) const;
    /// Reads the "FlyRoute" element at the markup's main position; false, with nothing changed,
    /// for a bad value or more than `kMaxStops` stops. Elements the format does not have are
    /// skipped and noted in `unknown`.
    bool ReadElement(QZMarkup& markup, FlyRouteXml::UnknownElements& unknown);

    /// A new 3D line through the stops (longitude and latitude in degrees in a globe, altitude
    /// as z); the caller owns it. Null when the route has no stop.
    QZGeoLine3D* ToGeoLine3D() const;
    /// Replaces the stops by one per point of the line, each heading for the next; false, with
    /// nothing changed, for null, an invalid line or more than `kMaxStops` points.
    bool FromGeoLine3D(const QZGeoLine3D* line);

    /// The scene whose flight manager plays the list that holds the route; null for none.
    QZScene3D* GetScene() const;
    /// The list that holds and deletes the route; null for none.
    QZFlyRoutes* GetRoutes() const { return m_routes; }
    /// Called by the list only.
    void SetRoutes(QZFlyRoutes* routes) { m_routes = routes; }

    /// Most stops a route reads from a file, XML or a line.
    static constexpr int kMaxStops = 100000;

private:
    PLTX::PltxUnicodeString m_name;
    std::unique_ptr<QZStyle> m_style;
    bool m_stopsVisible = true;
    bool m_linesVisible = true;
    bool m_altitudeFixed = false;
    bool m_headingFixed = false;
    bool m_tiltFixed = false;
    bool m_loop = false;
    bool m_alongTheRoute = false;
    double m_speed = 100.0;
    std::unique_ptr<QZFlyRouteStops> m_stops;
    QZFlyRoutes* m_routes = nullptr;
    bool m_stale = false;
};

} // namespace QZR
