#pragma once

#include <KoBase/PltxArray.h>
#include <cstdint>
#include <map>

namespace PLTX
{
/// A colour dictionary: packed 32-bit colours by value, kept in ascending value order. A value
/// inserted again takes the later colour.
class PltxColorDictTable
{
public:
    PltxColorDictTable() = default;

    /// Gives the value the packed colour.
    void Insert(double value, uint32_t color);
    /// The value and colour of the entry at the index (ascending value order); false, with both
    /// unchanged, outside 0 to GetCount() - 1.
    bool GetItem(int index, double& value, uint32_t& color) const;
    /// Number of values.
    int GetCount() const { return static_cast<int>(m_colors.size()); }
    /// Removes every value.
    void RemoveAll() { m_colors.clear(); }
    /// Appends the dictionary's colours, in ascending value order, to `colors`.
    static void ColorDictTableToColorTable(const PltxColorDictTable& table, PltxArray<int>& colors);
    /// The colours in ascending value order, appended to `colors`.
    void ColorDictTableToColorTable(PltxArray<int>& colors) const;

private:
    std::map<double, uint32_t> m_colors;
};

} // namespace PLTX
