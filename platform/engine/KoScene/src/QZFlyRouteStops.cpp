/*
 * An owning list of route stops. Each change deletes any stop it replaces or removes, links added
 * stops back to the list, takes a new revision and marks the owning route stale. WorkOut passes
 * the request on to the route.
 */
#include <KoScene/QZFlyRoute.h>
#include <KoScene/QZFlyRouteStop.h>
#include <KoScene/QZFlyRouteStops.h>
#include <atomic>

namespace QZR
{
namespace
{
// One counter for all lists, so no two lists or changes share a revision; relaxed order is enough
// because only uniqueness is needed.
std::atomic<uint64_t> g_lastRevision{0};
}

QZFlyRouteStops::QZFlyRouteStops()
{
    NewRevision();
}

QZFlyRouteStops::~QZFlyRouteStops()
{
    for (int i = 0; i < GetCount(); ++i)
        delete m_stops[i];
}

QZFlyRouteStop* QZFlyRouteStops::GetItem(int index) const
{
    return index >= 0 && index < GetCount() ? m_stops[index] : nullptr;
}

// Only a stop held by no list is taken, so a single stop is never owned or deleted twice.
bool QZFlyRouteStops::Takes(const QZFlyRouteStop* stop) const
{
    return stop && !stop->GetList();
}

bool QZFlyRouteStops::SetItem(int index, QZFlyRouteStop* stop)
{
    if (index < 0 || index >= GetCount() || !Takes(stop))
        return false;
    delete m_stops[index];
    m_stops[index] = stop;
    stop->SetList(this);
    Changed();
    return true;
}

int QZFlyRouteStops::Add(QZFlyRouteStop* stop)
{
    if (!Takes(stop))
        return -1;
    const int index = static_cast<int>(m_stops.Add(stop));
    stop->SetList(this);
    Changed();
    return index;
}

bool QZFlyRouteStops::Insert(int index, QZFlyRouteStop* stop)
{
    if (index < 0 || index > GetCount() || !Takes(stop))
        return false;
    m_stops.InsertAt(static_cast<unsigned int>(index), stop, 1);
    stop->SetList(this);
    Changed();
    return true;
}

bool QZFlyRouteStops::Remove(int index)
{
    if (index < 0 || index >= GetCount())
        return false;
    delete m_stops[index];
    m_stops.RemoveAt(static_cast<unsigned int>(index), 1);
    Changed();
    return true;
}

bool QZFlyRouteStops::RemoveAll()
{
    for (int i = 0; i < GetCount(); ++i)
        delete m_stops[i];
    m_stops.RemoveAll();
    Changed();
    return true;
}

int QZFlyRouteStops::IndexOf(const PLTX::PltxUnicodeString& name) const
{
    for (int i = 0; i < GetCount(); ++i)
    {
        if (m_stops[i]->GetStopName() == name)
            return i;
    }
    return -1;
}

// A new revision rebuilds the flight legs, but the route is not marked stale because Recalculate
// does not read the start index.
void QZFlyRouteStops::SetStartStopIndex(int index)
{
    m_startStopIndex = index;
    NewRevision();
}

void QZFlyRouteStops::NewRevision()
{
    // The first revision handed out is 1.
    m_revision = g_lastRevision.fetch_add(1, std::memory_order_relaxed) + 1;
}

void QZFlyRouteStops::Changed()
{
    NewRevision();
    if (m_route)
        m_route->MarkStale();
}

void QZFlyRouteStops::WorkOut() const
{
    if (m_route)
        m_route->WorkOutIfStale();
}

} // namespace QZR
