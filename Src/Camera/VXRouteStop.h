#pragma once

#include "Base/EngineHolder.h"
#include "Base/EngineRows.h"

#include <KoScene/QZFlyRouteStop.h>
#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>
#include <string>

class VXCamera;
class VXGeoStyle3D;

/// One stop of a flight route, over an engine stop. A new object makes its own stop and owns it
/// until a stop list takes it; an object handed out by a list is a view that keeps the list's
/// object alive and checks that the stop still exists. Without a live stop every call gives its
/// failure value (0, false, "", null) and changes nothing.
///
/// The camera is in degrees on the page and in engine units in the stop: tilt and heading in
/// radians, longitude and latitude in radians unless the global scene type is 2 (a plane).
class VXRouteStop : public FB::JSAPIAuto,
                    public boost::enable_shared_from_this<VXRouteStop>,
                    public EngineRows<VXRouteStop, QZR::QZFlyRouteStop>
{
public:
    /// A stop of its own, made new.
    VXRouteStop();
    /// A view of the stop held inside `holder`'s engine object, which it keeps alive.
    VXRouteStop(QZR::QZFlyRouteStop* stop, const boost::shared_ptr<const FB::JSAPI>& holder);
    ~VXRouteStop() override;

    /// "Name": the stop's name, by which its list finds it. A name holding U+0000, U+FFFE or
    /// U+FFFF, which no route file can hold, is refused with a log record, and the stop keeps
    /// its name.
    /// "Speed": the speed towards the next stop, in metres per second; 0 lets the route's speed
    /// apply. A number that is not finite is refused with a log record, and the stop keeps its
    /// speed.
    /// "Style": a new view of the stop's own style on every read.
    boost::shared_ptr<VXGeoStyle3D> GetStyle() const;
    /// Copies the style's engine style into the stop's; no style or none behind it: nothing.
    void SetStyle(const boost::shared_ptr<VXGeoStyle3D>& style);
    /// "Camera": a new camera in degrees on every read. Set, the stop keeps a copy in the range
    /// route files take, so that a route file written reads back: heading wrapped into 0 to below
    /// 360 and longitude into -180 to below 180, tilt held to 0 to 180 and latitude to -90 to 90
    /// (in a planar scene longitude and latitude are coordinates, kept as given). A camera with a
    /// number that is not finite is refused with a log record, and the stop keeps its camera.
    boost::shared_ptr<VXCamera> GetCamera() const;
    /// Stores a converted copy, its angles brought into range (`BringIntoRange`), with the
    /// altitude also as the second altitude; the camera given keeps its values. No camera, or a
    /// number that is not finite: nothing.
    void SetCamera(const boost::shared_ptr<VXCamera>& camera);
    /// "WaitTime": how long the camera stays at the stop, in seconds; a number that is not finite
    /// is refused as for "Speed".
    /// "Duration", "DurationToNextStop": how long the flight to the next stop takes, in seconds:
    /// the value set, else the distance over the speed once the stop is in a route. Only
    /// "Duration" can be set; setting it to 0 or less lets the route work it out, and a number
    /// that is not finite is refused as for "Speed".
    /// "RotationDuration": how long the camera takes to turn towards the next stop's heading, in
    /// seconds.
    /// "IsExcluded": whether flights pass the stop by.
    /// "TurnTime": how long the turn takes when the camera turns slowly, in seconds; a number that
    /// is not finite is refused as for "Speed".
    /// "IsSlowTurning": whether the camera turns slowly ("TurnTime") rather than at once.
    /// "AngularSpeed": the speed of the turn, in degrees per second; 0 turns at once; a number
    /// that is not finite is refused as for "Speed".
    /// "AlongRouteHeading": the heading of the way to the next stop as the route works it out; 0
    /// for the last stop.
    /// "DistanceToNextStop": the distance to the next stop, in metres; 0 for the last stop.
    /// "CompleteRouteTurnBegin": the time from the start of the route at which the turn towards the
    /// next stop begins, in seconds.
    /// "CompleteRouteTurnEnd": the time from the start of the route at which the turn towards the
    /// next stop ends, in seconds.
    /// "ToXML": the stop as a "RouteStop" element of the route file format; "" without a stop.
    /// "FromXML": reads a document whose root is "RouteStop"; false, with nothing changed and a
    /// log record, for malformed XML, another root, a value that is no finite number or a camera
    /// angle out of range for radians. An element inside that the format does not have is
    /// skipped with one warning.
    bool FromXML(const std::string& xml);

    /// Brings a stop camera's angles into the range route files take, in units of which a half
    /// turn is `halfTurn` (180 for degrees, π for radians): heading wrapped into 0 to below a
    /// turn, tilt held to 0 to a half turn and, unless the global scene type is 2 (a plane),
    /// longitude wrapped into minus to below a half turn and latitude held to minus to plus a
    /// quarter turn. Exact for every finite angle. False, with nothing changed, when a number of
    /// the camera is not finite.
    static bool BringIntoRange(QZR::QZCameraState& camera, double halfTurn);

    /// The engine stop; null when there is none any more.
    QZR::QZFlyRouteStop* GetQZFlyRouteStop() const { return m_stop.Get(); }
    /// Called once a list holds the stop: the object becomes a view that keeps `list` alive.
    void HandOver(const boost::shared_ptr<const FB::JSAPI>& list);

private:
    // Declared first, so the holder goes last.
    boost::shared_ptr<const FB::JSAPI> m_holder;
    EngineHolder<QZR::QZFlyRouteStop> m_stop;

    friend class EngineRows<VXRouteStop, QZR::QZFlyRouteStop>;
    QZR::QZFlyRouteStop* GetEngine() const { return m_stop.Get(); }
};
