#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

namespace QZR
{
/// Removal from a table with open addressing and linear probing over a power of two of slots,
/// where every entry is reachable from its home slot without a free slot between: frees the
/// slot at `hole` and moves back into it the entries after it whose search passed it, up to the
/// next free slot. `slots` is a std::vector or anything else with `size()` and `operator[]`
/// giving a slot to write; `taken(slot)` tells a slot in use, `homeOf(slot)` where its entry's
/// search starts, and `Slot()` is a free slot.
template <class Slots, class Taken, class HomeOf>
void FreeSlotAndCloseGap(Slots& slots, std::size_t hole, Taken taken, HomeOf homeOf)
{
    using Slot = std::remove_reference_t<decltype(slots[hole])>;
    slots[hole] = Slot();
    const std::size_t mask = slots.size() - 1;
    for (std::size_t next = (hole + 1) & mask; taken(slots[next]); next = (next + 1) & mask)
    {
        const std::size_t home = homeOf(slots[next]);
        const bool staysPut =
            hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (staysPut)
            continue;
        slots[hole] = slots[next];
        slots[next] = Slot();
        hole = next;
    }
}

} // namespace QZR
