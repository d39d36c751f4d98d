/*
 * Keeps an ordered list of terrain accessors, each with a type code at the same index in a
 * parallel list, and owns them: removing an accessor or releasing the manager deletes it. Every
 * method locks one recursive mutex. SyncTerrainManager holds that mutex for a whole scope through
 * Lock and Unlock, and the thread holding it can still call the other methods without deadlocking.
 * A pointer from GetAccessorAt stays usable only while no other thread removes that accessor,
 * which a caller ensures by holding a SyncTerrainManager.
 */
#include <KoBase/QZCallJournal.h>
#include <KoRender/QZTerrainAccessor.h>
#include <KoRender/QZTerrainManager.h>
#include <algorithm>
#include <string>

namespace QZR
{
QZTerrainManager::QZTerrainManager() = default;

QZTerrainManager::~QZTerrainManager()
{
    // The manager owns its accessors, so they are deleted with it.
    for (QZTerrainAccessor* accessor : m_accessors)
        delete accessor;
}

void QZTerrainManager::Lock()
{
    m_mutex.lock();
}

void QZTerrainManager::Unlock()
{
    m_mutex.unlock();
}

int QZTerrainManager::GetAccessorCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<int>(m_accessors.size());
}

QZTerrainAccessor* QZTerrainManager::GetAccessorAt(int index) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (index < 0 || index >= static_cast<int>(m_accessors.size()))
        return nullptr;
    return m_accessors[static_cast<std::size_t>(index)];
}

int QZTerrainManager::GetTerrainType(int index) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (index < 0 || index >= static_cast<int>(m_types.size()))
        return -1;
    return m_types[static_cast<std::size_t>(index)];
}

bool QZTerrainManager::SetTerrainType(int index, int type)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (index < 0 || index >= static_cast<int>(m_types.size()))
        return false;
    m_types[static_cast<std::size_t>(index)] = type;
    return true;
}

bool QZTerrainManager::AppendTerrainAccessor(QZTerrainAccessor* accessor, int type)
{
    QZCallJournal::Record("QZTerrainManager::AppendTerrainAccessor(" + std::to_string(type) + ")");
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // A second entry of the same pointer would be deleted twice, so duplicates are refused, as is
    // null. The type is appended with the accessor so both lists keep the same length.
    if (!accessor ||
        std::find(m_accessors.begin(), m_accessors.end(), accessor) != m_accessors.end())
        return false;
    m_accessors.push_back(accessor);
    m_types.push_back(type);
    return true;
}

bool QZTerrainManager::InsertTerrainAccessor(int index, QZTerrainAccessor* accessor, int type)
{
    QZCallJournal::Record("QZTerrainManager::InsertTerrainAccessor(" + std::to_string(index) + ")");
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (index < 0 || !accessor ||
        std::find(m_accessors.begin(), m_accessors.end(), accessor) != m_accessors.end())
        return false;
    // An index past the end appends: inserting at 10 into three accessors puts the new one at
    // index 3.
    const auto position = std::min(static_cast<std::size_t>(index), m_accessors.size());
    m_accessors.insert(m_accessors.begin() + static_cast<std::ptrdiff_t>(position), accessor);
    m_types.insert(m_types.begin() + static_cast<std::ptrdiff_t>(position), type);
    return true;
}

bool QZTerrainManager::MoveTerrainAccessor(int from, int to)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const int count = static_cast<int>(m_accessors.size());
    if (from < 0 || from >= count || to < 0 || to >= count)
        return false;
    // Erases, then inserts into the shortened list, so `to` is the final index: moving 0 to 2 in
    // A, B, C gives B, C, A. The same move is applied to both lists to keep each type with its
    // accessor.
    const auto move = [from, to](auto& list)
    {
        auto value = list[static_cast<std::size_t>(from)];
        list.erase(list.begin() + from);
        list.insert(list.begin() + to, value);
    };
    move(m_accessors);
    move(m_types);
    return true;
}

bool QZTerrainManager::RemoveTerrainAccessor(int index)
{
    QZCallJournal::Record("QZTerrainManager::RemoveTerrainAccessor(" + std::to_string(index) + ")");
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (index < 0 || index >= static_cast<int>(m_accessors.size()))
        return false;
    // Deleted before erasing, so any pointer to it taken earlier now dangles.
    delete m_accessors[static_cast<std::size_t>(index)];
    m_accessors.erase(m_accessors.begin() + index);
    m_types.erase(m_types.begin() + index);
    return true;
}

void QZTerrainManager::Release()
{
    QZCallJournal::Record("QZTerrainManager::Release");
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (QZTerrainAccessor* accessor : m_accessors)
        delete accessor;
    m_accessors.clear();
    m_types.clear();
}

SyncTerrainManager::SyncTerrainManager(QZTerrainManager* manager) : m_manager(manager)
{
    // A null manager makes the guard do nothing.
    if (m_manager)
        m_manager->Lock();
}

SyncTerrainManager::~SyncTerrainManager()
{
    if (m_manager)
        m_manager->Unlock();
}

} // namespace QZR
