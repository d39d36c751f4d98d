#include "npapi/NpapiAddressTable.h"

#include <gtest/gtest.h>
#include <map>
#include <random>
#include <vector>

namespace
{

// As the NPObjects kept over scripting objects: addresses by addresses.
using ObjectTable = FB::Npapi::AddressTable<const char*>;

// The scripting objects' addresses a table is keyed by, and the NPObjects' addresses to keep
// over them (the table never reads either).
struct Objects
{
    std::vector<char> scripting = std::vector<char>(2048);
    std::vector<char> npobjects = std::vector<char>(2048);

    const char* npobject(std::size_t index) const { return &npobjects[index]; }
};

TEST(NpapiAddressTableTest, KeepsOneObjectPerKeyAndTakesOutOnlyTheObjectHeld)
{
    Objects objects;
    const void* key = &objects.scripting[0];
    const char* first = objects.npobject(0);
    const char* second = objects.npobject(1);
    ObjectTable table;
    EXPECT_EQ(nullptr, table.find(key));

    table.put(key, first);
    table.put(key, second);
    EXPECT_EQ(second, table.find(key));
    EXPECT_EQ(1u, table.size());

    // The release of an object no longer kept over the key leaves the one that is.
    table.remove(key, first);
    EXPECT_EQ(second, table.find(key));
    table.remove(key, second);
    EXPECT_EQ(nullptr, table.find(key));
    EXPECT_EQ(0u, table.size());

    table.put(nullptr, first);
    table.put(key, nullptr);
    EXPECT_EQ(0u, table.size());
}

// Against a map, through runs of puts and removals that grow the table to many entries and
// shrink it again: every entry stays reachable whatever was taken out before it in its run.
TEST(NpapiAddressTableTest, AnswersAsAMapThroughGrowingAndShrinking)
{
    Objects objects;
    ObjectTable table;
    std::map<const void*, const char*> expected;
    std::mt19937 random(68);
    const auto check = [&](const void* key)
    {
        const auto found = expected.find(key);
        ASSERT_EQ(found == expected.end() ? nullptr : found->second, table.find(key));
    };
    for (int step = 0; step < 40000; ++step)
    {
        // Mostly puts in the first quarter of each 10000 steps, removals alone after.
        const bool growing = step % 10000 < 2500;
        const std::size_t index = random() % objects.scripting.size();
        const void* key = &objects.scripting[index];
        const char* object = objects.npobject(random() % objects.npobjects.size());
        if (growing && random() % 4 < 3)
        {
            table.put(key, object);
            expected[key] = object;
        }
        else
        {
            const auto found = expected.find(key);
            const char* held = found == expected.end() ? object : found->second;
            table.remove(key, held);
            expected.erase(key);
        }
        ASSERT_EQ(expected.size(), table.size()) << "step " << step;
        ASSERT_NO_FATAL_FAILURE(check(key)) << "step " << step;
        if (step % 1000 == 999)
        {
            for (const char& scripting : objects.scripting)
            {
                ASSERT_NO_FATAL_FAILURE(check(&scripting)) << "step " << step;
            }
        }
    }
}

} // namespace
