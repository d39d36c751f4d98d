#pragma once

#include <KoBase/PltxArray.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZObject.h>
#include <cstdint>

namespace QZR
{
class QZFlyRoute;
class QZFlyRouteStop;

/// The stops of a flight route, in order. The list holds and deletes its stops; a stop that
/// another list holds is refused. A list held by a route (`GetRoute`) is deleted by that route.
class QZFlyRouteStops : public QZObject, public QZInstanceCounter<QZFlyRouteStops>
{
public:
    QZFlyRouteStops();
    QZFlyRouteStops(const QZFlyRouteStops&) = delete;
    QZFlyRouteStops& operator=(const QZFlyRouteStops&) = delete;
    /// Deletes the stops.
    ~QZFlyRouteStops() override;

    int GetCount() const { return static_cast<int>(m_stops.GetSize()); }
    /// The stop at the index; null outside 0 to Count-1.
    QZFlyRouteStop* GetItem(int index) const;
    /// Puts the stop in place of the one at the index, which is deleted; false outside 0 to
    /// Count-1, for null, or for a stop some list holds.
    bool SetItem(int index, QZFlyRouteStop* stop);
    /// Appends the stop; its index, or -1 (nothing held) for null or a stop some list holds.
    int Add(QZFlyRouteStop* stop);
    /// Puts the stop before the one at the index (at the end for Count); false outside 0 to
    /// Count, for null, or for a stop some list holds.
    bool Insert(int index, QZFlyRouteStop* stop);
    /// Deletes the stop at the index; false outside 0 to Count-1.
    bool Remove(int index);
    /// Deletes every stop; true.
    bool RemoveAll();
    /// Index of the first stop of that name; -1 when there is none.
    int IndexOf(const PLTX::PltxUnicodeString& name) const;
    bool IsContains(const PLTX::PltxUnicodeString& name) const { return IndexOf(name) >= 0; }
    /// The stop a route starts from; 0 when made.
    int GetStartStopIndex() const { return m_startStopIndex; }
    void SetStartStopIndex(int index);

    /// The route that holds and deletes the list; null for none.
    QZFlyRoute* GetRoute() const { return m_route; }
    /// Called by the route only.
    void SetRoute(QZFlyRoute* route) { m_route = route; }
    /// Called by the stops and the route: something the way on depends on changed, so the
    /// route works its values out again before they are next read.
    void Changed();
    /// Has the route work the stops' values out now when a change is pending.
    void WorkOut() const;
    /// A number that changes with every change of the stops, their order, their values for the
    /// way on or the start stop; no two lists ever share one.
    uint64_t GetRevision() const { return m_revision; }

private:
    bool Takes(const QZFlyRouteStop* stop) const;
    void NewRevision();

    PLTX::PltxArray<QZFlyRouteStop*> m_stops;
    int m_startStopIndex = 0;
    QZFlyRoute* m_route = nullptr;
    uint64_t m_revision = 0;
};

} // namespace QZR
