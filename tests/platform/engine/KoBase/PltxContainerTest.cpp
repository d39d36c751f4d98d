/*
 * Tests for PltxArray, PltxList and PltxDict, each building a small container, driving it through
 * its public calls and checking the result. Array results are compared as std::vector values
 * through the two helpers, so a failing EXPECT_EQ prints both sides. No test shares state with
 * another, so they can run in any order.
 */
#include <KoBase/PltxArray.h>
#include <KoBase/PltxDict.h>
#include <KoBase/PltxList.h>
#include <KoBase/PltxUnicodeString.h>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>

using PLTX::PltxArray;
using PLTX::PltxDict;
using PLTX::PltxList;
using PLTX::PltxUnicodeString;

namespace
{
// Index i holds the value i, so makeArray(3) is {0, 1, 2}. An n of zero or less gives an empty
// array.
PltxArray<int> makeArray(int n)
{
    PltxArray<int> a;
    for (int i = 0; i < n; ++i)
        a.Add(i);
    return a;
}

std::vector<int> contents(const PltxArray<int>& a)
{
    return a.Vector();
}
} // namespace

TEST(PltxArray, AddGrowsByTheGrowStep)
{
    PltxArray<int> a;
    a.SetGrowSize(16);
    a.SetCapacity(16);
    for (int i = 0; i < 16; ++i)
        a.Add(i);
    EXPECT_EQ(16u, a.GetCapacity());
    // The seventeenth Add returns its index, 16. It grows capacity by exactly one grow step, from
    // 16 to 32.
    EXPECT_EQ(16u, a.Add(16));
    EXPECT_EQ(32u, a.GetCapacity());
}

TEST(PltxArray, AddOfOwnElementSurvivesGrowth)
{
    PltxArray<std::string> a;
    a.SetGrowSize(1);
    a.Add(std::string(100, 'x'));
    // The argument refers into the array's own storage, which grow size 1 forces to move. The test
    // expects the value to be read before the old storage goes away.
    a.Add(a.ElementAt(0));
    EXPECT_EQ(a.GetAt(0), a.GetAt(1));
}

TEST(PltxArray, AddOfAnRvalueMovesItWithOrWithoutGrowth)
{
    // Grow size 0 and grow size 1 take different growth paths, and both must move the rvalue.
    for (uint32_t growSize : {0u, 1u})
    {
        SCOPED_TRACE(growSize);
        PltxArray<std::unique_ptr<int>> a;
        a.SetGrowSize(growSize);
        EXPECT_EQ(0u, a.Add(std::make_unique<int>(7)));
        // An element of the array itself survives the storage moving.
        EXPECT_EQ(1u, a.Add(std::move(a.ElementAt(0))));
        // The slot that was moved from is left null, which shows Add moved the pointer rather than
        // copying it.
        EXPECT_EQ(nullptr, a[0]);
        ASSERT_NE(nullptr, a[1]);
        EXPECT_EQ(7, *a[1]);
    }
}

TEST(PltxArray, SetSizeReservesInGrowSteps)
{
    PltxArray<int> stepped;
    stepped.SetGrowSize(16);
    stepped.SetSize(100);
    // A size of 100 is rounded up to the next whole grow step: 7 × 16 = 112.
    EXPECT_EQ(112u, stepped.GetCapacity());
    EXPECT_EQ(100u, stepped.GetSize());
    EXPECT_EQ(0, stepped.GetAt(99));

    PltxArray<int> plain;
    plain.SetSize(100);
    std::vector<int> reference;
    reference.resize(100);
    // With no grow size set, capacity is expected to match what std::vector reserves for the same
    // resize.
    EXPECT_EQ(reference.capacity(), plain.GetCapacity());

    stepped.SetSize(3);
    EXPECT_EQ(112u, stepped.GetCapacity()); // never shrinks here
}

TEST(PltxArray, RemoveAtClamps)
{
    struct Case
    {
        uint32_t index;
        uint32_t count;
        uint32_t removed;
        std::vector<int> left;
    };
    // With 8 elements: index 5 and count 10 remove only 5, 6 and 7. Index 8, the size, removes
    // nothing. A count of 0xFFFFFFFF from index 2 removes the 6 remaining elements without index
    // plus count wrapping around.
    const Case cases[] = {
        {5, 10, 3, {0, 1, 2, 3, 4}},
        {8, 1, 0, {0, 1, 2, 3, 4, 5, 6, 7}},
        {0, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7}},
        {2, 0xFFFFFFFFu, 6, {0, 1}},
        {1, 2, 2, {0, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.index << "+" << c.count);
        PltxArray<int> a = makeArray(8);
        EXPECT_EQ(c.removed, a.RemoveAt(c.index, c.count));
        EXPECT_EQ(c.left, contents(a));
    }
}

TEST(PltxArray, InsertAtClamps)
{
    PltxArray<int> a = makeArray(3);
    // An index past the end clamps to an append, and the count inserts that many copies of the
    // value.
    a.InsertAt(100, 9, 2);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 9, 9}), contents(a));
    a.InsertAt(0xFFFFFFFFu, 7, 1); // a negative index read as unsigned appends
    EXPECT_EQ(7, a.GetAt(5));
    // A count of 0 inserts nothing.
    a.InsertAt(1, 5, 0);
    EXPECT_EQ(6u, a.GetSize());
    a.InsertAt(1, 5, 1);
    EXPECT_EQ((std::vector<int>{0, 5, 1, 2, 9, 9, 7}), contents(a));
}

TEST(PltxArray, GetDataAndRemoveAll)
{
    PltxArray<int> a;
    a.SetCapacity(10);
    // Reserving capacity alone still leaves GetData null while the array holds no element.
    EXPECT_EQ(nullptr, a.GetData());
    a.Add(4);
    ASSERT_NE(nullptr, a.GetData());
    EXPECT_EQ(4, *a.GetData());
    a.RemoveAll();
    // RemoveAll releases the storage as well as the elements.
    EXPECT_EQ(0u, a.GetCapacity());
}

TEST(PltxArray, IndexOutOfRangeThrowsAndChangesNothing)
{
    PltxArray<int> a = makeArray(3);
    EXPECT_THROW(a.GetAt(3), std::out_of_range);
    EXPECT_THROW(a.SetAt(3, 1), std::out_of_range);
    EXPECT_THROW(a[3], std::out_of_range);
    EXPECT_THROW(a.ElementAt(0xFFFFFFFFu), std::out_of_range);
    try
    {
        a.GetAt(7);
    }
    catch (const std::out_of_range& e)
    {
        // The test pins the exact message text of the exception.
        EXPECT_STREQ("invalid vector<T> subscript", e.what());
    }
    // None of the failed accesses changed the contents.
    EXPECT_EQ((std::vector<int>{0, 1, 2}), contents(a));
}

TEST(PltxArray, CopyAppendAndVectorConstruction)
{
    PltxArray<int> a = makeArray(3);
    a.SetGrowSize(5);
    PltxArray<int> b(a);
    // The copy constructor carries the grow size over.
    EXPECT_EQ(5u, b.GetGrowSize());
    // Copying from itself must leave the contents intact.
    b.Copy(b);
    EXPECT_EQ(contents(a), contents(b));
    const int more[] = {7, 8};
    // Append returns the index of its first new element: 3 here, then 5 on the next call.
    EXPECT_EQ(3u, b.Append(more, 2));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 7, 8}), contents(b));
    // The source is b's own storage, which this append may move. The expected result holds the old
    // first two elements, 0 and 1.
    EXPECT_EQ(5u, b.Append(b.GetData(), 2)); // from itself
    EXPECT_EQ((std::vector<int>{0, 1, 2, 7, 8, 0, 1}), contents(b));

    PltxArray<unsigned int> fromVector(std::vector<unsigned int>{1, 2, 3});
    // An array built from a vector starts with grow size 0.
    EXPECT_EQ(0u, fromVector.GetGrowSize());
    EXPECT_EQ(3u, fromVector.GetAt(2));
}

TEST(PltxList, PositionsAndFindIndex)
{
    PltxList<int> list;
    EXPECT_TRUE(list.IsEOF(list.GetHeadPosition()));
    list.AddTail(2);
    list.AddTail(3);
    list.AddHead(1);
    EXPECT_EQ(3, list.GetCount());

    // The test expects index -1 to give the head position, and an index past the last element,
    // such as 3, to give an EOF position.
    auto head = list.FindIndex(-1);
    EXPECT_EQ(1, list.GetAt(head));
    EXPECT_TRUE(list.IsEOF(list.FindIndex(3)));
    EXPECT_EQ(3, list.GetAt(list.FindIndex(2)));

    auto last = list.FindIndex(2);
    // GetNext returns the element at the position and advances it; past the last element the
    // position becomes EOF.
    EXPECT_EQ(3, list.GetNext(last));
    EXPECT_TRUE(list.IsEOF(last));

    auto pos = list.Find(2);
    // After RemoveAt, the test expects pos to refer to the following element, 3. InsertBefore then
    // places 9 ahead of it.
    list.RemoveAt(pos);
    EXPECT_EQ(3, list.GetAt(pos));
    list.InsertBefore(pos, 9);
    EXPECT_TRUE(list.IsEOF(list.Find(2)));

    std::vector<int> seen;
    for (auto p = list.GetHeadPosition(); !list.IsEOF(p);)
        seen.push_back(list.GetNext(p));
    EXPECT_EQ((std::vector<int>{1, 9, 3}), seen);
}

TEST(PltxDict, LookupNeverInsertsButIndexDoes)
{
    PltxDict<PltxUnicodeString, PltxUnicodeString> dict;
    dict.SetAt("b", "2");
    dict.SetAt("a", "1");
    PltxUnicodeString value("untouched");
    // A failed Lookup leaves the output value unchanged and does not add the key.
    EXPECT_FALSE(dict.Lookup("missing", value));
    EXPECT_EQ(PltxUnicodeString("untouched"), value);
    EXPECT_EQ(2, dict.GetCount());
    // Unlike Lookup, operator[] inserts the missing key with an empty value, so the count rises to
    // 3.
    EXPECT_TRUE(dict["missing"].IsEmpty());
    EXPECT_EQ(3, dict.GetCount());
    EXPECT_TRUE(dict.Lookup("a", value));
    EXPECT_EQ(PltxUnicodeString("1"), value);

    std::vector<std::string> keys;
    // Keys come back in key order, "a" before "b", even though "b" was set first. The position is
    // advanced with ++ and read with ->first.
    for (auto pos = dict.GetStartPosition(); !dict.IsEOF(pos); ++pos)
        keys.push_back(pos->first.ToStd());
    EXPECT_EQ((std::vector<std::string>{"a", "b", "missing"}), keys);
    // RemoveKey returns true only while the key is present, so the second call fails.
    EXPECT_TRUE(dict.RemoveKey("a"));
    EXPECT_FALSE(dict.RemoveKey("a"));
}
