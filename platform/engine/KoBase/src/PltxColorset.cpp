/*
 * Keeps colours by index: reads out of range give 0, writes out of range return false, and Add
 * appends.
 */
#include <KoBase/PltxColorset.h>
#include <utility>

namespace PLTX
{
PltxColorset::PltxColorset(std::vector<uint32_t> colors) : m_colors(std::move(colors)) {}

uint32_t PltxColorset::GetAt(uint32_t index) const
{
    return index < m_colors.size() ? m_colors[index] : 0;
}

bool PltxColorset::SetAt(uint32_t index, uint32_t color)
{
    if (index >= m_colors.size())
        return false;
    m_colors[index] = color;
    return true;
}

uint32_t PltxColorset::Add(uint32_t color)
{
    m_colors.push_back(color);
    // The new colour's index: 3 when three colours were there before.
    return static_cast<uint32_t>(m_colors.size() - 1);
}

} // namespace PLTX
