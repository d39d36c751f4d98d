/*
 * Keeps value and colour pairs sorted by ascending value, each value at most once, and lists their
 * colours in that order.
 */
#include <KoRender/PltxColorDictTable.h>
#include <algorithm>

namespace PLTX
{
void PltxColorDictTable::Insert(double value, uint32_t color)
{
    // Values that arrive in rising order are appended directly; any other value needs the binary
    // search below.
    if (m_entries.empty() || m_entries.back().first < value)
    {
        m_entries.emplace_back(value, color);
        return;
    }
    const auto at = std::lower_bound(m_entries.begin(),
                                     m_entries.end(),
                                     value,
                                     [](const std::pair<double, uint32_t>& entry, double v)
                                     { return entry.first < v; });
    // For entries {1, 5}, Insert(3) finds 5 and inserts before it, giving {1, 3, 5}; Insert(5)
    // finds 5 and only replaces its colour.
    if (at != m_entries.end() && at->first == value)
        at->second = color;
    else
        m_entries.emplace(at, value, color);
}

// Adds each colour in ascending order of value; nothing already in `colors` is removed first.
void PltxColorDictTable::ColorDictTableToColorTable(PltxArray<int>& colors) const
{
    for (const auto& entry : m_entries)
        colors.Add(static_cast<int>(entry.second));
}

bool PltxColorDictTable::GetItem(int index, double& value, uint32_t& color) const
{
    // A bad index returns false and leaves `value` and `color` unchanged.
    if (index < 0 || index >= GetCount())
        return false;
    value = m_entries[static_cast<std::size_t>(index)].first;
    color = m_entries[static_cast<std::size_t>(index)].second;
    return true;
}

void PltxColorDictTable::ColorDictTableToColorTable(const PltxColorDictTable& table,
                                                    PltxArray<int>& colors)
{
    table.ColorDictTableToColorTable(colors);
}

} // namespace PLTX
