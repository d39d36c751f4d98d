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
    /// Number of values.
    int GetCount() const { return static_cast<int>(m_colors.size()); }
    /// Removes every value.
    void RemoveAll() { m_colors.clear(); }
    /// The colours in ascending value order, appended to `colors`.
    void ColorDictTableToColorTable(PltxArray<int>& colors) const;

private:
    std::map<double, uint32_t> m_colors;
};

} // namespace PLTX
