#include <KoBase/QZOpenTable.h>
#include <cstddef>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace
{
// A key of the table is its own value (0 is a free slot); its home is chosen per key.
struct Table
{
    std::vector<int> slots = std::vector<int>(8, 0);
    std::vector<std::size_t> homes = std::vector<std::size_t>(32, 0);

    std::size_t mask() const { return slots.size() - 1; }
    void Insert(int key, std::size_t home)
    {
        homes[key] = home;
        std::size_t at = home;
        while (slots[at] != 0)
            at = (at + 1) & mask();
        slots[at] = key;
    }
    // The slot of `key` searched for from its home, stopping at a free slot; -1 when not found.
    int Find(int key) const
    {
        for (std::size_t at = homes[key]; slots[at] != 0; at = (at + 1) & mask())
        {
            if (slots[at] == key)
                return static_cast<int>(at);
        }
        return -1;
    }
    void Remove(int key)
    {
        QZR::FreeSlotAndCloseGap(
            slots,
            static_cast<std::size_t>(Find(key)),
            [](int slot) { return slot != 0; },
            [this](int slot) { return homes[slot]; });
    }
};
} // namespace

// Removing any entry keeps every other one reachable from its home, whatever the homes and
// however the runs wrap past the end of the table; the removed one is gone.
TEST(QZOpenTable, EveryEntryStaysReachableAfterAnyRemoval)
{
    std::mt19937 random(34);
    for (int round = 0; round < 2000; ++round)
    {
        Table table;
        // Up to 7 of 8 slots taken, homes clustered near the end so that runs wrap.
        const int count = 1 + static_cast<int>(random() % 7);
        for (int key = 1; key <= count; ++key)
            table.Insert(key, (random() % 2 ? 6 + random() % 2 : random() % 8));
        std::vector<int> left;
        for (int key = 1; key <= count; ++key)
            left.push_back(key);
        while (!left.empty())
        {
            const std::size_t pick = random() % left.size();
            const int removed = left[pick];
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
            SCOPED_TRACE("round " + std::to_string(round) + ", removing " +
                         std::to_string(removed));
            table.Remove(removed);
            EXPECT_EQ(-1, table.Find(removed));
            std::size_t taken = 0;
            for (const int slot : table.slots)
                taken += slot != 0;
            EXPECT_EQ(left.size(), taken);
            for (const int key : left)
                EXPECT_NE(-1, table.Find(key)) << key;
        }
    }
}
