#include <KoRender/PltxColorDictTable.h>
#include <iterator>

namespace PLTX
{
void PltxColorDictTable::Insert(double value, uint32_t color)
{
    m_colors[value] = color;
}

void PltxColorDictTable::ColorDictTableToColorTable(PltxArray<int>& colors) const
{
    for (const auto& entry : m_colors)
        colors.Add(static_cast<int>(entry.second));
}

bool PltxColorDictTable::GetItem(int index, double& value, uint32_t& color) const
{
    if (index < 0 || index >= GetCount())
        return false;
    auto it = std::next(m_colors.begin(), index);
    value = it->first;
    color = it->second;
    return true;
}

void PltxColorDictTable::ColorDictTableToColorTable(const PltxColorDictTable& table,
                                                    PltxArray<int>& colors)
{
    table.ColorDictTableToColorTable(colors);
}

} // namespace PLTX
