#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZObject.h>
#include <KoBase3D/QZCameraState.h>
#include <memory>

namespace QZR
{
class QZFlyRouteStops;
class QZMarkup;
namespace FlyRouteXml
{
class UnknownElements;
}
class QZStyle;

/// One stop of a flight route: where the camera is (engine units: tilt and heading in radians,
/// longitude and latitude in radians unless the global scene type is 2), how long it waits
/// there, how it turns and how it moves on to the next stop.
///
/// Times are in seconds, speeds in metres per second (scene units per second in a plane),
/// angular speeds in degrees per second. The values "to the next stop" are worked out by the
/// route the stop belongs to. A stop held by a list (`GetList`) is deleted by that list.
class QZFlyRouteStop : public QZObject, public QZInstanceCounter<QZFlyRouteStop>
{
public:
    /// A stop at longitude, latitude and altitude 0, with its own default style.
    QZFlyRouteStop();
    QZFlyRouteStop(const QZFlyRouteStop&) = delete;
    QZFlyRouteStop& operator=(const QZFlyRouteStop&) = delete;
    ~QZFlyRouteStop() override;

    const PLTX::PltxUnicodeString& GetStopName() const { return m_name; }
    void SetStopName(const PLTX::PltxUnicodeString& name) { m_name = name; }
    /// Speed towards the next stop; 0 when made (the route's speed then applies).
    double GetSpeed() const { return m_speed; }
    void SetSpeed(double speed);
    /// The stop's own style; never null.
    QZStyle* GetStyle3D() const { return m_style.get(); }
    /// Copies the style into the stop's own; nothing for null.
    void SetStyle3D(const QZStyle* style);
    /// The camera viewpoint (engine units).
    const QZCameraState* GetCamera() const { return &m_camera; }
    /// Copies the viewpoint; nothing for null.
    void SetCamera(const QZCameraState* camera);
    /// Seconds the camera stays at the stop; 0 when made.
    double GetWaitTime() const { return m_waitTime; }
    void SetWaitTime(double seconds);
    /// Seconds the flight to the next stop takes: the value set, else the distance over the
    /// speed once the stop is in a route (0 without a speed).
    double GetDurationTime() const;
    /// A value above 0 fixes the duration; 0 or less lets the route work it out again.
    void SetDurationTime(double seconds);
    /// Seconds the camera takes to turn towards the next stop's heading at the angular speed.
    double GetRotationTime() const;
    /// True when routes pass the stop by.
    bool IsExcluded() const { return m_excluded; }
    void SetExcluded(bool excluded);
    /// Seconds of the turn when the camera turns slowly; 0 when made.
    double GetTurnTime() const { return m_turnTime; }
    void SetTurnTime(double seconds) { m_turnTime = seconds; }
    bool IsTurnSlowly() const { return m_turnSlowly; }
    void SetTurnSlowly(bool slowly) { m_turnSlowly = slowly; }
    /// Degrees per second of the turn; 0 when made (turns at once).
    double GetAngularSpeed() const { return m_angularSpeed; }
    void SetAngularSpeed(double degreesPerSecond);
    /// Heading, in radians clockwise from north, of the way to the next stop; 0 for the last.
    double GetAlongRouteHeading() const;
    /// Distance to the next stop, in metres (scene units in a plane); 0 for the last.
    double GetDistance() const;
    /// Seconds from the start of the route at which the turn towards the next stop begins and
    /// ends.
    double GetTurnStart() const;
    double GetTurnEnd() const;

    /// The stop as an element "RouteStop" of the route file format; empty, with a log record,
    /// when the format cannot hold one of its values.
    PLTX::PltxUnicodeString ToXML() const;
    /// Reads a whole document whose root is "RouteStop"; false, with nothing changed, for
    /// anything else (malformed XML, another root, a value that is no finite number, a camera
    /// angle out of range for radians).
    bool FromXML(const PLTX::PltxUnicodeString& xml);

    /// Writes the stop as a "RouteStop" element at the markup's main position (added after it);
    /// false, with a log record, when the format cannot hold one of its values.
    bool WriteElement(QZMarkup& markup) const;
    /// Reads the "RouteStop" element at the markup's main position; false for a bad value.
    /// Elements the format does not have are skipped and noted in `unknown`.
    bool ReadElement(QZMarkup& markup, FlyRouteXml::UnknownElements& unknown);

    /// The list that holds and deletes the stop; null for none.
    QZFlyRouteStops* GetList() const { return m_list; }
    /// Called by the list only.
    void SetList(QZFlyRouteStops* list) { m_list = list; }
    /// Called by the route only: the values worked out for the way on.
    void SetWorkedOut(double distance, double heading, double rotation, double start, double end);
    /// Called by the route only: the duration worked out (ignored when one is fixed).
    void SetWorkedOutDuration(double seconds);
    /// True when a duration was set.
    bool IsDurationFixed() const { return m_durationFixed; }

private:
    void Changed();
    /// Has the route that holds the stop work its values out when a change is pending.
    void WorkOut() const;

    PLTX::PltxUnicodeString m_name;
    double m_speed = 0.0;
    std::unique_ptr<QZStyle> m_style;
    QZCameraState m_camera;
    double m_waitTime = 0.0;
    double m_duration = 0.0;
    bool m_durationFixed = false;
    double m_rotationTime = 0.0;
    bool m_excluded = false;
    double m_turnTime = 0.0;
    bool m_turnSlowly = false;
    double m_angularSpeed = 0.0;
    double m_alongHeading = 0.0;
    double m_distance = 0.0;
    double m_turnStart = 0.0;
    double m_turnEnd = 0.0;
    QZFlyRouteStops* m_list = nullptr;
};

} // namespace QZR
