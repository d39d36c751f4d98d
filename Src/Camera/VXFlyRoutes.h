#pragma once

#include "Base/EngineHolder.h"
#include "Base/EngineRows.h"
#include "Base/PageOrigin.h"

#include <KoScene/QZFlyRoutes.h>
#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>
#include <firebreath/variant.h>
#include <string>

class VXFlyRoute;

/// A list of flight routes of the page, over an engine route list. A new object makes its own
/// list and owns it; the flight manager's list is a view of the manager's own. Without a live
/// list every call gives its failure value (0, -1, false, "", null) and changes nothing.
class VXFlyRoutes : public FB::JSAPIAuto,
                    public boost::enable_shared_from_this<VXFlyRoutes>,
                    public EngineRows<VXFlyRoutes, QZR::QZFlyRoutes>
{
public:
    /// A list of its own, made new and empty.
    VXFlyRoutes();
    /// A view of the engine list, which someone else keeps (`holder`, when given, is kept
    /// alive).
    VXFlyRoutes(QZR::QZFlyRoutes* routes, const boost::shared_ptr<const FB::JSAPI>& holder);
    ~VXFlyRoutes() override;

    /// "CameraDistanceX": the camera's distance along x, in metres; a number that is not finite is
    /// refused with a log record, and the list keeps its distance.
    /// "CameraDistanceY": the camera's distance along y, in metres; a number that is not finite
    /// is refused as for "CameraDistanceX".
    /// "CameraDistanceZ": the camera's distance along z, in metres; a number that is not finite
    /// is refused as for "CameraDistanceX".
    template <double QZR::QZFlyRoutes::*Distance> double GetCameraDistance() const;
    template <double QZR::QZFlyRoutes::*Distance, const char* Property>
    void SetCameraDistance(double distance);
    /// -1 when the list is empty.
    int GetCurrentRouteIndex() const;
    /// "CurrentRoute": a new view of the current route; null when there is none.
    boost::shared_ptr<VXFlyRoute> GetCurrentRoute();
    /// "Count": the number of routes in the list.

    /// Appends the route, which the list holds from then on; its index, or -1 for no route, a
    /// route a list holds already, or a list that holds the most routes a route file reads back
    /// (4096; with a log record).
    int Add(const boost::shared_ptr<VXFlyRoute>& route);
    /// Removes the route of that name (a string) or at that index; false when there is none.
    bool Remove(const FB::variant& key);
    /// "Clear": removes every route.
    void Clear();
    /// -1 when no route has the name.
    int IndexOf(const std::string& name) const;
    /// "Contains": whether a route has the name.
    bool Contains(const std::string& name) const;
    /// "ToXML": the routes as a route file; "" without a list.

    /// Replaces the routes by those of the XML (the route file format); false, with the routes
    /// kept and a log record, for bad XML, a root other than "FlyRoutes" or a stop's camera
    /// angle out of range for radians. An element inside that the format does not have is
    /// skipped with one warning.
    bool FromXML(const std::string& xml);
    /// Replaces the routes by those of the route file at the web address ("http:" or "https:",
    /// any case, fetched into the cache) or of a regular file of at most 64 MiB in the page's own
    /// folder of the cache root's "exports/" folder, where "ToFile" writes (a plain or relative
    /// name, or a full path there; "..", other folders, other pages' origins and links out of it
    /// are refused with a log record); false, with the routes kept, when the file cannot be had
    /// or read.
    bool FromFile(const std::string& path);
    /// Writes the routes to a file of the page's own folder of the cache root's "exports/"
    /// folder (a plain name, or a full path there); anything else is refused with a log record,
    /// and so is a file larger than the 64 MiB that "FromFile" reads, and one that would take
    /// the folder past the 100 MiB it holds at most or the whole exports folder past its 1 GiB.
    /// A refused file is not written, and a file of that name stays as it was.
    void ToFile(const std::string& path);
    /// A new view of the route at the index; outside 0 to Count-1 (with a log record) a new
    /// wrapper that owns a new, empty route of no list; never null.
    boost::shared_ptr<VXFlyRoute> GetItem(int index);
    /// Puts the route in place of the one at the index; nothing for an index outside the list
    /// or a route a list holds already.
    void SetItem(int index, const boost::shared_ptr<VXFlyRoute>& route);

    /// The engine list; null when there is none any more.
    QZR::QZFlyRoutes* GetQZFlyRoutes() const { return m_routes.Get(); }
    /// The origin of the page the list belongs to, whose folder its route files are written to
    /// and read from; a new list has none and reads and writes no local file.
    void SetPageOrigin(const PageOrigin& origin) { m_pageOrigin = origin; }

private:
    boost::shared_ptr<VXFlyRoute> ViewOf(QZR::QZFlyRoute* route);

    // Declared first, so the holder goes last.
    boost::shared_ptr<const FB::JSAPI> m_holder;
    EngineHolder<QZR::QZFlyRoutes> m_routes;
    PageOrigin m_pageOrigin;

    friend class EngineRows<VXFlyRoutes, QZR::QZFlyRoutes>;
    QZR::QZFlyRoutes* GetEngine() const { return m_routes.Get(); }
};
