#include <KoBase/QZObject.h>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <random>
#include <thread>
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
        // Every serial is asked for at once, as a page's handles ask for it, so that the record
        // holds them all.
        for (int i = 0; i < 5000; ++i)
        {
            live.push_back(std::make_unique<Probe>());
            live.back()->GetObjectSerial();
        }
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

// Objects whose serial no one asked for count as live, and no object, asked about or not, passes
// for one gone whose address it took.
TEST(QZObjectLiveRecord, ObjectsNeverAskedAboutAreCountedAndNeverMistaken)
{
    const int64_t before = QZObject::GetLiveCount();
    std::deque<std::unique_ptr<Probe>> quiet;
    for (int i = 0; i < 3000; ++i)
        quiet.push_back(std::make_unique<Probe>());
    EXPECT_EQ(before + 3000, QZObject::GetLiveCount());

    // Objects asked about just before they go; their addresses come back for new objects, some
    // asked about and some not.
    std::vector<std::pair<const QZObject*, uint64_t>> gone;
    for (int i = 0; i < 2000; ++i)
    {
        gone.emplace_back(quiet.back().get(), quiet.back()->GetObjectSerial());
        quiet.pop_back();
        quiet.push_front(std::make_unique<Probe>());
        if (i % 2)
            quiet.front()->GetObjectSerial();
    }
    EXPECT_EQ(before + 3000, QZObject::GetLiveCount());
    for (const auto& [address, serial] : gone)
        ASSERT_FALSE(QZObject::IsAlive(address, serial));
    for (const auto& object : quiet)
        ASSERT_TRUE(QZObject::IsAlive(object.get(), object->GetObjectSerial()));
    // Serials follow the order the objects were made in, whichever is asked about first.
    const Probe first;
    const Probe second;
    const uint64_t later = second.GetObjectSerial();
    EXPECT_LT(first.GetObjectSerial(), later);
    quiet.clear();
    EXPECT_EQ(before + 2, QZObject::GetLiveCount());
}

// A serial read without the record is the one the record gives later, and tells a live object
// from a gone one whose address it took; the record itself does not know it until asked.
TEST(QZObjectLiveRecord, ASerialReadOutsideTheRecordTellsTheObjectAtAnAddress)
{
    alignas(Probe) unsigned char place[sizeof(Probe)];
    std::vector<uint64_t> earlier;
    for (int round = 0; round < 4; ++round)
    {
        // Every round's object stands at the same address.
        Probe* object = new (place) Probe;
        const uint64_t serial = object->GetSerialUnlisted();
        EXPECT_TRUE(object->HasSerial(serial));
        for (uint64_t old : earlier)
            EXPECT_FALSE(object->HasSerial(old));
        EXPECT_FALSE(QZObject::IsAlive(object, serial));
        // Odd rounds ask the record, which then knows the object under the same serial.
        if (round % 2 == 1)
        {
            EXPECT_EQ(serial, object->GetObjectSerial());
            EXPECT_TRUE(QZObject::IsAlive(object, serial));
            EXPECT_TRUE(object->HasSerial(serial));
        }
        earlier.push_back(serial);
        object->~Probe();
    }
}

// Threads make objects, hand them on to be asked about by several threads at once, and hand them
// on again to be destroyed elsewhere, while the record is read: each object is listed once,
// answers one serial wherever it is asked, and leaves the record with its last owner.
TEST(QZObjectLiveRecord, ObjectsAskedAboutOnManyThreadsLeaveWithTheThreadThatEndsThem)
{
    const int64_t before = QZObject::GetLiveCount();
    constexpr int kMakers = 2;
    constexpr int kAskers = 3;
    constexpr int kObjects = 2000;
    std::vector<std::vector<std::unique_ptr<Probe>>> made(kMakers);
    std::vector<std::thread> threads;
    for (auto& objects : made)
        threads.emplace_back(
            [&objects]
            {
                for (int i = 0; i < kObjects; ++i)
                    objects.push_back(std::make_unique<Probe>());
            });
    for (std::thread& thread : threads)
        thread.join();
    threads.clear();
    EXPECT_EQ(before + kMakers * kObjects, QZObject::GetLiveCount());

    // The askers start together and walk the objects in the same order, so that they often ask
    // about one object at the same moment.
    std::vector<std::vector<uint64_t>> seen(kAskers);
    std::atomic<int> ready{0};
    for (auto& serials : seen)
        threads.emplace_back(
            [&made, &serials, &ready]
            {
                ready.fetch_add(1);
                while (ready.load() < kAskers)
                    std::this_thread::yield();
                for (const auto& objects : made)
                    for (const auto& object : objects)
                    {
                        serials.push_back(object->GetObjectSerial());
                        if (!QZObject::IsAlive(object.get(), serials.back()))
                            serials.back() = 0;
                    }
            });
    for (std::thread& thread : threads)
        thread.join();
    threads.clear();
    for (int k = 1; k < kAskers; ++k)
        ASSERT_EQ(seen[0], seen[k]);
    ASSERT_EQ(std::count(seen[0].begin(), seen[0].end(), 0), 0);

    // Each maker's objects are destroyed on another thread while the others are checked.
    std::vector<std::pair<const QZObject*, uint64_t>> gone;
    for (const auto& objects : made)
        for (const auto& object : objects)
            gone.emplace_back(object.get(), object->GetObjectSerial());
    std::vector<std::unique_ptr<Probe>> doomed = std::move(made[0]);
    threads.emplace_back([&doomed] { doomed.clear(); });
    for (const auto& object : made[1])
        ASSERT_TRUE(QZObject::IsAlive(object.get(), object->GetObjectSerial()));
    threads.back().join();
    made.clear();
    EXPECT_EQ(before, QZObject::GetLiveCount());
    for (const auto& [address, serial] : gone)
        ASSERT_FALSE(QZObject::IsAlive(address, serial));
}

// While another thread makes and destroys objects, keeping at most a few alive at once, the live
// count read meanwhile is always a count those objects had at some moment.
TEST(QZObjectLiveRecord, TheLiveCountReadDuringChurnIsOneThatHeldAtSomeMoment)
{
    constexpr int kAtOnce = 4;
    const int64_t before = QZObject::GetLiveCount();
    std::atomic<bool> done{false};
    std::thread churn(
        [&done]
        {
            std::vector<std::unique_ptr<Probe>> alive;
            for (int round = 0; round < 20000; ++round)
            {
                alive.push_back(std::make_unique<Probe>());
                if (alive.size() == kAtOnce)
                    alive.clear();
            }
            done = true;
        });
    int64_t lowest = before;
    int64_t highest = before;
    while (!done)
    {
        const int64_t count = QZObject::GetLiveCount();
        lowest = std::min(lowest, count);
        highest = std::max(highest, count);
    }
    churn.join();
    EXPECT_EQ(before, lowest);
    EXPECT_LE(highest, before + kAtOnce);
    EXPECT_EQ(before, QZObject::GetLiveCount());
}
} // namespace
