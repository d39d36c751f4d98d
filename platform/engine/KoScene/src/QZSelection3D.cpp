/*
 * Keeps an ordered selection of object ids. m_ids holds the order, and m_selected maps each
 * selected id to the number of the Select call that last placed it. When a layer is set, Add and
 * Append first drop ids the layer does not hold. Both then go through Select, which appends new
 * ids and moves ids already selected to the end.
 */
#include <KoScene/QZLayer3D.h>
#include <KoScene/QZSelection3D.h>
#include <algorithm>

namespace QZR
{
QZSelection3D::QZSelection3D(QZLayer3D* layer) : m_layer(layer) {}

QZSelection3D::~QZSelection3D() = default;

uint32_t QZSelection3D::GetAt(int index) const
{
    if (index < 0 || index >= GetSize())
        return 0;
    return m_ids[static_cast<size_t>(index)];
}

// The returned index is always the last one, since Select also moves an already selected id to the
// end.
int QZSelection3D::Add(uint32_t id)
{
    if (m_layer && !m_layer->HoldsObject(static_cast<int>(id)))
        return -1;
    Select({id});
    return GetSize() - 1;
}

int QZSelection3D::Append(const PLTX::PltxArray<unsigned int>& ids)
{
    // The count returned covers every held id passed in, duplicates and already selected ones
    // included, not only newly added ids.
    const std::vector<uint32_t> held = m_layer ? m_layer->HeldObjects(ids.Vector()) : ids.Vector();
    Select(held);
    return static_cast<int>(held.size());
}

void QZSelection3D::Select(const std::vector<uint32_t>& ids)
{
    const uint64_t call = ++m_selectCalls;
    // Walked from the end, each identifier is placed at its last occurrence.
    std::vector<uint32_t> placed;
    placed.reserve(ids.size());
    bool reselected = false;
    // Example: m_ids [5,8,9] and Select({8,3,8}). Walking back, 8 is stamped with this call, 3 is
    // added, and the first 8 is skipped as already stamped. Then 8 is removed, leaving [5,9], and
    // appending [3,8] gives [5,9,3,8].
    for (auto id = ids.rbegin(); id != ids.rend(); ++id)
    {
        const auto [entry, added] = m_selected.try_emplace(*id, call);
        if (!added)
        {
            if (entry->second == call)
                continue;
            entry->second = call;
            reselected = true;
        }
        placed.push_back(*id);
    }
    // Those selected before leave their places.
    if (reselected)
        m_ids.erase(std::remove_if(m_ids.begin(),
                                   m_ids.end(),
                                   [this, call](uint32_t id)
                                   { return m_selected.find(id)->second == call; }),
                    m_ids.end());
    m_ids.insert(m_ids.end(), placed.rbegin(), placed.rend());
}

int QZSelection3D::FindID(uint32_t id, int start) const
{
    for (int i = std::max(start, 0); i < GetSize(); ++i)
    {
        if (m_ids[static_cast<size_t>(i)] == id)
            return i;
    }
    return -1;
}

void QZSelection3D::RemoveAt(int index, int count)
{
    if (index < 0 || index >= GetSize() || count <= 0)
        return;
    // The end is clamped: with 4 ids, RemoveAt(2,10) removes indices 2 and 3. Erasing them from
    // m_selected too lets those ids be selected again as new.
    const int end = std::min(GetSize(), index + count);
    for (int i = index; i < end; ++i)
        m_selected.erase(m_ids[static_cast<size_t>(i)]);
    m_ids.erase(m_ids.begin() + index, m_ids.begin() + end);
}

void QZSelection3D::RemoveAll()
{
    m_ids.clear();
    m_selected.clear();
}

} // namespace QZR
