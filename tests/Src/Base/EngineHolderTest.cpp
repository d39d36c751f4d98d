#include <Base/EngineHolder.h>
#include <gtest/gtest.h>

namespace
{
struct Part : QZR::QZObject, QZR::QZInstanceCounter<Part>
{
};
} // namespace

// An object deleted behind the holder's back is never reached nor deleted again, even when a
// new object takes its address.
TEST(EngineHolder, NeverReachesAnObjectDeletedElsewhere)
{
    const int before = Part::GetLiveInstances();
    auto* part = new Part();
    EngineHolder<Part> first(part);
    EngineHolder<Part> second(part); // a page error: two owners
    first.Reset(nullptr);
    EXPECT_EQ(nullptr, second.Get());
    EXPECT_FALSE(second);

    auto* next = new Part(); // may reuse the address
    EXPECT_EQ(nullptr, second.Get());
    second.Reset(nullptr); // deletes nothing
    EXPECT_EQ(before + 1, Part::GetLiveInstances());

    EngineHolder<Part> moved(next);
    EngineHolder<Part> target(std::move(moved));
    EXPECT_EQ(next, target.Get());
    EngineHolder<Part> other(new Part());
    other = std::move(target);
    EXPECT_EQ(next, other.Get());
    EXPECT_EQ(before + 1, Part::GetLiveInstances()) << "the replaced object was deleted";
    EXPECT_EQ(next, other.Release());
    delete next;
    EXPECT_EQ(before, Part::GetLiveInstances());
}
