/*
 * Exposes an engine flight-route stop list to the page as a scriptable collection, reaching the
 * list through m_stops on every call and returning a failure value when there is none. A
 * default-built object owns a fresh list until a route calls HandOver, which drops ownership and
 * keeps the route's object alive instead. Stops that the engine accepts through SetItem, Add or
 * Insert are handed over to this object, so each stop wrapper keeps the collection alive. Each
 * GetItem call builds a new view of an engine stop.
 */
#include "Camera/VXRouteStops.h"

#include "Base/CollectionKey.h"
#include "Camera/VXRouteStop.h"
#include "Conversions.h"

#include <KoScene/QZFlyRoute.h>
#include <KoScene/QZFlyRouteStop.h>
#include <KoToolkit/QZLogFile.h>
#include <boost/make_shared.hpp>

// Delegates with no list and no holder, then gives the object a new empty engine list and marks it
// owned, so m_stops frees it until HandOver clears the flag.
VXRouteStops::VXRouteStops() : VXRouteStops(nullptr, {})
{
    m_stops.Reset(new QZR::QZFlyRouteStops());
    m_stops.SetOwned(true);
}

// The false passed with the list means that m_stops does not own it; the holder's engine object
// does, and m_holder keeps that holder alive.
VXRouteStops::VXRouteStops(QZR::QZFlyRouteStops* stops,
                           const boost::shared_ptr<const FB::JSAPI>& holder)
    : m_holder(holder), m_stops(stops, false)
{
    using S = VXRouteStops;
    using E = QZR::QZFlyRouteStops;
    // The Read and Write templates take engine member pointers. The header makes EngineRows a
    // friend that reaches the list through GetEngine, so the properties follow the same live-list
    // rule as the methods.
    registerClassMembers<S>(
        [](auto& r)
        {
            // Start and size.
            r.GetSet("StartStopIndex",
                     &S::Read<&E::GetStartStopIndex>,
                     &S::Write<&E::SetStartStopIndex>);
            r.Get("Count", &S::Read<&E::GetCount>);
            // Items.
            r.Method("SetItem", &S::SetItem);
            r.Method("GetItem", &S::GetItem);
            r.Method("Add", &S::Add);
            r.Method("Insert", &S::Insert);
            r.Method("Remove", &S::Remove);
            r.Method("Clear", &S::Clear);
            // Lookup by name.
            r.Method("IsContains", &S::IsContains);
            r.Method("GetIndexByName", &S::GetIndexByName);
        });
}

VXRouteStops::~VXRouteStops() = default;

void VXRouteStops::HandOver(const boost::shared_ptr<const FB::JSAPI>& route)
{
    // Ownership is dropped before the holder is set, so the route's object becomes the only owner
    // of the list from here on.
    m_stops.SetOwned(false);
    m_holder = route;
}

void VXRouteStops::SetItem(int index, const boost::shared_ptr<VXRouteStop>& stop)
{
    QZR::QZFlyRouteStops* stops = m_stops.Get();
    // The stop is handed over only when the engine accepts it; after a refused SetItem the stop
    // wrapper keeps whatever it held.
    if (stops && stop && stops->SetItem(index, stop->GetQZFlyRouteStop()))
        stop->HandOver(shared_from_this());
}

boost::shared_ptr<VXRouteStop> VXRouteStops::GetItem(int index)
{
    const QZR::QZFlyRouteStops* stops = m_stops.Get();
    QZR::QZFlyRouteStop* stop = stops ? stops->GetItem(index) : nullptr;
    if (stop)
        return boost::make_shared<VXRouteStop>(stop, shared_from_this());
    QZ_LOG(300, PLTX::PltxUnicodeString().Format("GetItem: no route stop at %d", index));
    return boost::make_shared<VXRouteStop>();
}

int VXRouteStops::Add(const boost::shared_ptr<VXRouteStop>& stop)
{
    QZR::QZFlyRouteStops* stops = m_stops.Get();
    // The capacity check runs before the engine Add, so a full list is refused without the engine
    // being asked.
    if (!stops || !stop || !HasRoomForEntry(stops->GetCount(), QZR::QZFlyRoute::kMaxStops, "Add"))
        return -1;
    const int index = stops->Add(stop->GetQZFlyRouteStop());
    // A negative index means the engine refused the stop, which then stays with its own wrapper.
    if (index >= 0)
        stop->HandOver(shared_from_this());
    return index;
}

bool VXRouteStops::Insert(int index, const boost::shared_ptr<VXRouteStop>& stop)
{
    QZR::QZFlyRouteStops* stops = m_stops.Get();
    if (!stops || !stop ||
        !HasRoomForEntry(stops->GetCount(), QZR::QZFlyRoute::kMaxStops, "Insert") ||
        !stops->Insert(index, stop->GetQZFlyRouteStop()))
        return false;
    stop->HandOver(shared_from_this());
    return true;
}

bool VXRouteStops::Remove(const FB::variant& key)
{
    QZR::QZFlyRouteStops* stops = m_stops.Get();
    if (!stops)
        return false;
    // A key that is neither a name nor a position is the page's argument error.
    const std::optional<CollectionKey> parsed = CollectionKey::Parse(key);
    if (!parsed)
        throw FB::invalid_arguments("Remove: a stop name or position is expected");
    // A name is resolved to an index first, so a name key and a numeric key both go through the
    // same position check against Count before removal.
    const int index =
        parsed->IsName() ? stops->IndexOf(StdStringToUnicode(*parsed->name)) : parsed->index;
    return IsEntryPosition(index, stops->GetCount(), "Remove") && stops->Remove(index);
}

void VXRouteStops::Clear()
{
    if (QZR::QZFlyRouteStops* stops = m_stops.Get())
        stops->RemoveAll();
}

bool VXRouteStops::IsContains(const std::string& name) const
{
    const QZR::QZFlyRouteStops* stops = m_stops.Get();
    return stops && stops->IsContains(StdStringToUnicode(name));
}

int VXRouteStops::GetIndexByName(const std::string& name) const
{
    const QZR::QZFlyRouteStops* stops = m_stops.Get();
    return stops ? stops->IndexOf(StdStringToUnicode(name)) : -1;
}
