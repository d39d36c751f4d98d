#include <KoRender/PltxColorDictTable.h>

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

} // namespace PLTX
