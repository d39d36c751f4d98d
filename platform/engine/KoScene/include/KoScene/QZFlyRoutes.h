#pragma once

#include <KoBase/PltxArray.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZObject.h>

namespace QZR
{
class QZFlyManager;
class QZFlyRoute;
class QZMarkup;

/// A list of flight routes, one of them current, with three camera distances kept with it. The list
/// holds and deletes its routes; a route another list holds is refused.
///
/// Route files ("fpf") and the list's XML share one format, a document whose root is
/// "FlyRoutes":
///
///     <FlyRoutes version="1" current="0" cameraDistanceX="0" cameraDistanceY="0"
///                cameraDistanceZ="0">
///       <FlyRoute name="Harbour" speed="100" stopsVisible="1" linesVisible="1"
///                 altitudeFixed="0" headingFixed="0" tiltFixed="0" loop="0" alongRoute="0"
///                 startStop="0">
///         <RouteStop name="Pier" speed="0" waitTime="1" duration="4" excluded="0"
///                    turnTime="0" slowTurning="0" angularSpeed="0">
///           <Camera longitude="..." latitude="..." altitude="..." tilt="..." heading="..."
///                   reserved="0" altitudeMode="1" secondAltitude="..."/>
///         </RouteStop>
///       </FlyRoute>
///     </FlyRoutes>
///
/// Numbers are decimal text that reads back exactly; flags are "1" or "0"; a duration of 0
/// means "worked out from the speed". The camera holds engine units (radians for angles, and
/// for longitude and latitude unless the scene is a plane). Styles are not written. A missing
/// attribute keeps the value a new object has; an attribute that is no finite number, a camera
/// angle out of range for radians (FlyRouteXml.h gives the ranges), an unknown version, more
/// than `kMaxRoutes` routes or malformed XML loads nothing, with a log record.
class QZFlyRoutes : public QZObject, public QZInstanceCounter<QZFlyRoutes>
{
public:
    QZFlyRoutes();
    QZFlyRoutes(const QZFlyRoutes&) = delete;
    QZFlyRoutes& operator=(const QZFlyRoutes&) = delete;
    /// Deletes the routes.
    ~QZFlyRoutes() override;

    /// Camera distances along x, y and z, in metres; read and written directly.
    double m_dCameraDistanceX = 0.0;
    double m_dCameraDistanceY = 0.0;
    double m_dCameraDistanceZ = 0.0;

    int GetCount() const { return static_cast<int>(m_routes.GetSize()); }
    /// The route at the index; null outside 0 to Count-1.
    QZFlyRoute* GetItem(int index) const;
    /// Puts the route in place of the one at the index, which is deleted; false outside 0 to
    /// Count-1, for null, or for a route some list holds.
    bool SetItem(int index, QZFlyRoute* route);
    /// Appends the route (it becomes current when the list was empty); its index, or -1 (nothing
    /// held) for null or a route some list holds.
    int Add(QZFlyRoute* route);
    /// Deletes the route at the index; false outside 0 to Count-1.
    bool Remove(int index);
    /// Deletes every route; true.
    bool RemoveAll();
    /// Index of the first route of that name; -1 when there is none.
    int IndexOf(const PLTX::PltxUnicodeString& name) const;
    /// -1 when the list is empty.
    int GetCurrentRouteIndex() const { return m_current; }
    /// False, with nothing changed, outside 0 to Count-1.
    bool SetCurrentRouteIndex(int index);
    /// The current route; null when there is none.
    QZFlyRoute* GetCurrentRoute() const { return GetItem(m_current); }

    /// The list as a "FlyRoutes" document; empty, with a log record, when the format cannot
    /// hold one of its values.
    PLTX::PltxUnicodeString ToXML() const;
    /// Replaces the routes and settings by those of a "FlyRoutes" document; false, with the list
    /// unchanged, for anything else.
    bool FromXML(const PLTX::PltxUnicodeString& xml);
    /// Writes the list to the file as UTF-8 (the file is replaced only once written whole); false
    /// when it cannot be written, or the format cannot hold one of its values (with a log
    /// record; no file is written then).
    bool ToFile(const PLTX::PltxUnicodeString& path) const;
    /// As `FromXML` with the file's text; false, with the list unchanged, when it cannot be read.
    bool FromFile(const PLTX::PltxUnicodeString& path);

    /// The manager that plays the list; null for a list of no manager.
    QZFlyManager* GetManager() const { return m_manager; }
    /// Called by the manager only.
    void SetManager(QZFlyManager* manager) { m_manager = manager; }

    /// Most routes a list reads.
    static constexpr int kMaxRoutes = 4096;

private:
    bool Takes(const QZFlyRoute* route) const;
    bool ReadDocument(QZMarkup& markup);
    bool WriteDocument(QZMarkup& markup) const;

    PLTX::PltxArray<QZFlyRoute*> m_routes;
    int m_current = -1;
    QZFlyManager* m_manager = nullptr;
};

} // namespace QZR
