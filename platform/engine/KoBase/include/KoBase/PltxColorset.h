#pragma once

#include <cstdint>
#include <vector>

namespace PLTX
{
/// A palette: an ordered list of packed colours (see PltxColor.h) that indexed pixels refer
/// to by position. A new colour set is empty.
class PltxColorset
{
public:
    PltxColorset() = default;
    /// A palette holding the given colours in order.
    explicit PltxColorset(std::vector<uint32_t> colors);

    /// Number of colours.
    uint32_t GetCount() const { return static_cast<uint32_t>(m_colors.size()); }
    /// Colour at the index; 0 (transparent black) when the index is not below the count.
    uint32_t GetAt(uint32_t index) const;
    /// Replaces the colour at the index; false and no change when the index is not below the
    /// count.
    bool SetAt(uint32_t index, uint32_t color);
    /// Appends a colour and returns its index.
    uint32_t Add(uint32_t color);
    /// Removes every colour.
    void RemoveAll() { m_colors.clear(); }

    friend bool operator==(const PltxColorset& a, const PltxColorset& b)
    {
        return a.m_colors == b.m_colors;
    }
    friend bool operator!=(const PltxColorset& a, const PltxColorset& b) { return !(a == b); }

private:
    std::vector<uint32_t> m_colors;
};

} // namespace PLTX
