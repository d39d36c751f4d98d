#include <KoBase/QZObject.h>
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

namespace
{
using QZR::QZObject;

struct Probe : QZObject
{
};

// Objects come and go in a shuffled order, many more than the record starts with, so that it
// grows and moves entries back over freed slots; every answer stays right throughout.
TEST(QZObjectLiveRecord, KnowsEachLiveObjectThroughGrowthAndRemoval)
{
    const int64_t before = QZObject::GetLiveCount();
    std::mt19937 random(7);
    std::vector<std::unique_ptr<Probe>> live;
    std::vector<std::pair<const QZObject*, uint64_t>> gone;
    for (int round = 0; round < 4; ++round)
    {
        for (int i = 0; i < 5000; ++i)
            live.push_back(std::make_unique<Probe>());
        std::shuffle(live.begin(), live.end(), random);
        // Keep a fifth: addresses of freed objects may come back for new ones, with new serials.
        while (live.size() > 1000)
        {
            gone.emplace_back(live.back().get(), live.back()->GetObjectSerial());
            live.pop_back();
        }
        ASSERT_EQ(before + static_cast<int64_t>(live.size()), QZObject::GetLiveCount());
        for (const auto& object : live)
            ASSERT_TRUE(QZObject::IsAlive(object.get(), object->GetObjectSerial()));
        for (const auto& [address, serial] : gone)
            ASSERT_FALSE(QZObject::IsAlive(address, serial));
    }
    // A copy is another object; a serial belongs to one object only.
    const Probe copy(*live.front());
    EXPECT_NE(copy.GetObjectSerial(), live.front()->GetObjectSerial());
    EXPECT_FALSE(QZObject::IsAlive(&copy, live.front()->GetObjectSerial()));
    EXPECT_TRUE(QZObject::IsAlive(&copy, copy.GetObjectSerial()));
    live.clear();
    EXPECT_EQ(before + 1, QZObject::GetLiveCount());
    EXPECT_FALSE(QZObject::IsAlive(nullptr, 0));
}
} // namespace
