#pragma once

#include <KoBase/QZObject.h>
#include <mutex>
#include <vector>

namespace QZR
{
class QZTerrainAccessor;

/// The terrains a scene draws, in drawing order: a list of accessors and, in step with it, the
/// list of their terrain types (entry i of the type list belongs to accessor i). The scene makes
/// the manager and deletes it with itself; the manager owns its accessors.
///
/// Every call takes the manager's lock, a recursive mutex that `SyncTerrainManager` (or
/// `Lock`/`Unlock`) holds across several calls: code that works on the lists or on an accessor
/// of them from another thread holds it for the whole work, so the accessor is neither removed
/// nor deleted under it.
class QZTerrainManager : public QZObject, public QZInstanceCounter<QZTerrainManager>
{
public:
    /// The entries of the type list: 1 for a terrain whose tiles are plain elevations, 0 for
    /// the others.
    enum TerrainType
    {
        TerrainDefault = 0,
        TerrainElevation = 1,
    };

    QZTerrainManager();
    ~QZTerrainManager() override;
    QZTerrainManager(const QZTerrainManager&) = delete;
    QZTerrainManager& operator=(const QZTerrainManager&) = delete;

    /// Takes and releases the manager's lock (recursive).
    void Lock();
    void Unlock();

    /// Number of accessors (and of types).
    int GetAccessorCount() const;
    /// The accessor at the index; null outside 0 to GetAccessorCount() - 1.
    QZTerrainAccessor* GetAccessorAt(int index) const;
    /// The terrain type at the index; -1 outside the list.
    int GetTerrainType(int index) const;
    /// Changes the terrain type at the index; false outside the list.
    bool SetTerrainType(int index, int type);

    /// Appends an accessor and its type to the two lists; the manager owns it from then on.
    /// False (nothing kept) for null or an accessor the manager holds already. Recorded in the
    /// call journal.
    bool AppendTerrainAccessor(QZTerrainAccessor* accessor, int type);
    /// Puts an accessor and its type before the one at the index (at the end for an index at or
    /// beyond the count); the manager owns it from then on. False (nothing kept) for a negative
    /// index, null or an accessor the manager holds already. Recorded in the call journal.
    bool InsertTerrainAccessor(int index, QZTerrainAccessor* accessor, int type);
    /// Moves the accessor at `from` (and its type) to the position `to`; false when either is
    /// outside the list.
    bool MoveTerrainAccessor(int from, int to);
    /// Deletes the accessor at the index and its type; false outside the list. Recorded in the
    /// call journal.
    bool RemoveTerrainAccessor(int index);
    /// Deletes every accessor. Recorded in the call journal.
    void Release();

private:
    mutable std::recursive_mutex m_mutex;
    std::vector<QZTerrainAccessor*> m_accessors;
    std::vector<int> m_types;
};

/// Holds a terrain manager's lock for its lifetime (nothing for null).
class SyncTerrainManager
{
public:
    explicit SyncTerrainManager(QZTerrainManager* manager);
    ~SyncTerrainManager();
    SyncTerrainManager(const SyncTerrainManager&) = delete;
    SyncTerrainManager& operator=(const SyncTerrainManager&) = delete;

private:
    QZTerrainManager* m_manager;
};

} // namespace QZR
