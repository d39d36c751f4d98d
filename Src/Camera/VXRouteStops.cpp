#include "Camera/VXRouteStops.h"

#include "Camera/VXRouteStop.h"
#include "Conversions.h"

#include <KoScene/QZFlyRouteStop.h>
#include <KoToolkit/QZLogFile.h>
#include <boost/make_shared.hpp>

VXRouteStops::VXRouteStops() : VXRouteStops(nullptr, {})
{
    m_stops.Reset(new QZR::QZFlyRouteStops());
    m_stops.SetOwned(true);
}

VXRouteStops::VXRouteStops(QZR::QZFlyRouteStops* stops,
                           const boost::shared_ptr<const FB::JSAPI>& holder)
    : m_holder(holder), m_stops(stops, false)
{
    using S = VXRouteStops;
    // Start and size.
    registerProperty("StartStopIndex",
                     FB::make_property(this, &S::GetStartStopIndex, &S::SetStartStopIndex));
    registerProperty("Count", FB::make_property(this, &S::GetCount));
    // Items.
    registerMethod("SetItem", FB::make_method(this, &S::SetItem));
    registerMethod("GetItem", FB::make_method(this, &S::GetItem));
    registerMethod("Add", FB::make_method(this, &S::Add));
    registerMethod("Insert", FB::make_method(this, &S::Insert));
    registerMethod("Remove", FB::make_method(this, &S::Remove));
    registerMethod("Clear", FB::make_method(this, &S::Clear));
    // Lookup by name.
    registerMethod("IsContains", FB::make_method(this, &S::IsContains));
    registerMethod("GetIndexByName", FB::make_method(this, &S::GetIndexByName));
}

VXRouteStops::~VXRouteStops() = default;

void VXRouteStops::HandOver(const boost::shared_ptr<const FB::JSAPI>& route)
{
    m_stops.SetOwned(false);
    m_holder = route;
}

int VXRouteStops::GetStartStopIndex() const
{
    const QZR::QZFlyRouteStops* stops = m_stops.Get();
    return stops ? stops->GetStartStopIndex() : 0;
}

void VXRouteStops::SetStartStopIndex(int index)
{
    if (QZR::QZFlyRouteStops* stops = m_stops.Get())
        stops->SetStartStopIndex(index);
}

int VXRouteStops::GetCount() const
{
    const QZR::QZFlyRouteStops* stops = m_stops.Get();
    return stops ? stops->GetCount() : 0;
}

void VXRouteStops::SetItem(int index, const boost::shared_ptr<VXRouteStop>& stop)
{
    QZR::QZFlyRouteStops* stops = m_stops.Get();
    if (stops && stop && stops->SetItem(index, stop->GetQZFlyRouteStop()))
        stop->HandOver(shared_from_this());
}

boost::shared_ptr<VXRouteStop> VXRouteStops::GetItem(int index)
{
    const QZR::QZFlyRouteStops* stops = m_stops.Get();
    QZR::QZFlyRouteStop* stop = stops ? stops->GetItem(index) : nullptr;
    if (!stop)
    {
        QZ_LOG(300, PLTX::PltxUnicodeString().Format("GetItem: no route stop at %d", index));
        return {};
    }
    return boost::make_shared<VXRouteStop>(stop, shared_from_this());
}

int VXRouteStops::Add(const boost::shared_ptr<VXRouteStop>& stop)
{
    QZR::QZFlyRouteStops* stops = m_stops.Get();
    if (!stops || !stop)
        return -1;
    const int index = stops->Add(stop->GetQZFlyRouteStop());
    if (index >= 0)
        stop->HandOver(shared_from_this());
    return index;
}

bool VXRouteStops::Insert(int index, const boost::shared_ptr<VXRouteStop>& stop)
{
    QZR::QZFlyRouteStops* stops = m_stops.Get();
    if (!stops || !stop || !stops->Insert(index, stop->GetQZFlyRouteStop()))
        return false;
    stop->HandOver(shared_from_this());
    return true;
}

bool VXRouteStops::Remove(const FB::variant& key)
{
    QZR::QZFlyRouteStops* stops = m_stops.Get();
    if (!stops)
        return false;
    const int index = key.is_of_type<std::string>()
                          ? stops->IndexOf(StdStringToUnicode(key.convert_cast<std::string>()))
                          : key.convert_cast<int>();
    return stops->Remove(index);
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
