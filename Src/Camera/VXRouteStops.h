#pragma once

#include "Base/EngineHolder.h"
#include "Base/EngineRows.h"

#include <KoScene/QZFlyRouteStops.h>
#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>
#include <firebreath/variant.h>
#include <string>

class VXRouteStop;

/// The stops of a flight route, over an engine stop list. A new object makes its own list and
/// owns it until a route takes it; an object handed out by a route is a view that keeps the
/// route's object alive and checks that the list still exists. Without a live list every call
/// gives its failure value (0, -1, false, null) and changes nothing.
class VXRouteStops : public FB::JSAPIAuto,
                     public boost::enable_shared_from_this<VXRouteStops>,
                     public EngineRows<VXRouteStops, QZR::QZFlyRouteStops>
{
public:
    /// A list of its own, made new and empty.
    VXRouteStops();
    /// A view of the list held inside `holder`'s engine object, which it keeps alive.
    VXRouteStops(QZR::QZFlyRouteStops* stops, const boost::shared_ptr<const FB::JSAPI>& holder);
    ~VXRouteStops() override;

    /// "StartStopIndex": the index of the stop a flight starts at.
    /// "Count": the number of stops in the list.

    /// Puts the stop in place of the one at the index; nothing for an index outside the list
    /// or a stop a list holds already.
    void SetItem(int index, const boost::shared_ptr<VXRouteStop>& stop);
    /// A new view of the stop at the index; outside 0 to Count-1 (with a log record) a new
    /// wrapper that owns a new stop of no list; never null.
    boost::shared_ptr<VXRouteStop> GetItem(int index);
    /// Appends the stop, which the list holds from then on; its index, or -1 for no stop, a stop
    /// a list holds already, or a list that holds the most stops a route file reads back
    /// (100000; with a log record).
    int Add(const boost::shared_ptr<VXRouteStop>& stop);
    /// Puts the stop before the one at the index; false as for "Add" or outside 0 to Count.
    bool Insert(int index, const boost::shared_ptr<VXRouteStop>& stop);
    /// Removes the stop of that name (a string) or at that index; false when there is none.
    bool Remove(const FB::variant& key);
    /// "Clear": removes every stop.
    void Clear();
    /// "IsContains": whether a stop has the name.
    bool IsContains(const std::string& name) const;
    /// -1 when no stop has the name.
    int GetIndexByName(const std::string& name) const;

    /// The engine list; null when there is none any more.
    QZR::QZFlyRouteStops* GetQZFlyRouteStops() const { return m_stops.Get(); }
    /// Called once a route holds the list: the object becomes a view that keeps `route` alive.
    void HandOver(const boost::shared_ptr<const FB::JSAPI>& route);

private:
    // Declared first, so the holder goes last.
    boost::shared_ptr<const FB::JSAPI> m_holder;
    EngineHolder<QZR::QZFlyRouteStops> m_stops;

    friend class EngineRows<VXRouteStops, QZR::QZFlyRouteStops>;
    QZR::QZFlyRouteStops* GetEngine() const { return m_stops.Get(); }
};
