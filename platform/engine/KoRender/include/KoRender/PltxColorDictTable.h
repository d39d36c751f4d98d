#pragma once

#include <KoBase/PltxArray.h>
#include <cstdint>
#include <utility>
#include <vector>

namespace PLTX
{
/// A colour dictionary: packed 32-bit colours by value, kept in ascending value order. A value
/// inserted again takes the later colour.
class PltxColorDictTable
{
public:
    PltxColorDictTable() = default;

    /// Gives the value the packed colour. Values given in ascending order are appended at once;
    /// any other is put in its place.
    void Insert(double value, uint32_t color);
    /// The value and colour of the entry at the index (ascending value order); false, with both
    /// unchanged, outside 0 to GetCount() - 1.
    bool GetItem(int index, double& value, uint32_t& color) const;
    /// Number of values.
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    /// Removes every value.
    void RemoveAll() { m_entries.clear(); }
    /// Appends the dictionary's colours, in ascending value order, to `colors`.
    static void ColorDictTableToColorTable(const PltxColorDictTable& table, PltxArray<int>& colors);
    /// The colours in ascending value order, appended to `colors`.
    void ColorDictTableToColorTable(PltxArray<int>& colors) const;

private:
    // Ascending by value, one entry per value.
    std::vector<std::pair<double, uint32_t>> m_entries;
};

} // namespace PLTX
