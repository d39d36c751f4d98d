/*
 * Tests QZHash, a table with open addressing whose capacity is a power of two kept as a mask, and
 * QZHashCode::Sha256Hex. The probe test rebuilds the table's first-slot and step formulas from
 * QZStringEx::HashVal, so it breaks if the table hashes differently. The growth test pins the rule
 * that the table grows before an insertion when twice its free slots would be at most its mask.
 */
#include <KoToolkit/QZHash.h>
#include <KoToolkit/QZHashCode.h>
#include <KoToolkit/QZStringEx.h>
#include <gtest/gtest.h>
#include <set>
#include <string>

using PLTX::PltxUnicodeString;
using QZR::QZHash;

namespace
{
// Distinct keys "key0", "key1", and so on, for filling tables.
PltxUnicodeString keyOf(int i)
{
    return PltxUnicodeString(("key" + std::to_string(i)).c_str());
}

TEST(QZHash, GrowsBeforeTheKeyThatWouldLeaveTooFewFreeSlots)
{
    struct Case
    {
        int keysBefore; // in a table of 8 slots (mask 7)
        uint32_t maskAfter;
        uint32_t freeAfter; // after one more key went in
    };
    const Case cases[] = {
        {4, 7, 3},   // 4 free: 2 x 4 > 7, no growth
        {5, 15, 10}, // 3 free: 2 x 3 <= 7, grows to mask 15 (11 free), then the key goes in
        {0, 7, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.keysBefore);
        // A table asked for 8 slots has mask 7, as checked before each insertion.
        QZHash<PltxUnicodeString> hash(8);
        for (int i = 0; i < c.keysBefore; ++i)
            hash.SetAt(keyOf(i), "v");
        ASSERT_EQ(hash.GetMask(), 7u);
        ASSERT_EQ(hash.GetFreeCount(), 8u - c.keysBefore);
        hash.SetAt(keyOf(100), "new");
        EXPECT_EQ(hash.GetMask(), c.maskAfter);
        EXPECT_EQ(hash.GetFreeCount(), c.freeAfter);
        EXPECT_EQ(hash.GetUsedCount(), static_cast<uint32_t>(c.keysBefore + 1));
        for (int i = 0; i < c.keysBefore; ++i)
        {
            PltxUnicodeString value;
            EXPECT_TRUE(hash.Lookup(keyOf(i), value));
            EXPECT_EQ(value.ToStd(), "v");
        }
    }
}

TEST(QZHash, EmptyKeyIsIgnoredAndEqualKeyIsReplaced)
{
    QZHash<PltxUnicodeString> hash(8);
    // A default-constructed string is the empty key; it takes no slot.
    hash.SetAt(PltxUnicodeString(), "nothing");
    EXPECT_EQ(hash.GetCount(), 0u);
    EXPECT_EQ(hash.GetFreeCount(), 8u);
    // A failed Lookup must leave the out value as it was, which this preset value shows.
    PltxUnicodeString value("untouched");
    EXPECT_FALSE(hash.Lookup(PltxUnicodeString(), value));
    EXPECT_FALSE(hash.Lookup("absent", value));
    EXPECT_EQ(value.ToStd(), "untouched");

    hash.SetAt("IsSceneAntialias", "true");
    hash.SetAt("IsSceneAntialias", "false");
    EXPECT_EQ(hash.GetCount(), 1u);
    EXPECT_EQ(hash.GetFreeCount(), 7u);
    ASSERT_TRUE(hash.Lookup("IsSceneAntialias", value));
    EXPECT_EQ(value.ToStd(), "false");
    EXPECT_FALSE(hash.Lookup("isSceneAntialias", value)); // keys compare exactly
}

TEST(QZHash, CollidingKeyTakesTheNextSlotOfItsProbeSequence)
{
    // Two keys whose first slot under mask 7 is the same.
    const auto slotOf = [](const PltxUnicodeString& key)
    {
        const uint32_t h = QZR::QZStringEx::HashVal(key);
        return (h ^ (h >> 13)) & 7u;
    };
    PltxUnicodeString first = keyOf(0);
    PltxUnicodeString second;
    // Takes the first key from key1 onward whose first slot equals key0's.
    for (int i = 1; second.IsEmpty(); ++i)
    {
        if (slotOf(keyOf(i)) == slotOf(first))
            second = keyOf(i);
    }
    const uint32_t h = QZR::QZStringEx::HashVal(second);
    // OR-ing in 1 makes the step odd, so with 8 slots it reaches every slot before repeating; the
    // second probe is (slot + step) & 7.
    const uint32_t step = ((h ^ (h >> 17)) | 1u) & 7u;

    QZHash<int> hash(8);
    hash.SetAt(first, 1);
    hash.SetAt(second, 2);
    EXPECT_EQ(hash.GetKeyAt(slotOf(first)), first);
    EXPECT_EQ(hash.GetKeyAt((slotOf(first) + step) & 7u), second);
    int value = 0;
    ASSERT_TRUE(hash.Lookup(second, value));
    EXPECT_EQ(value, 2);
}

TEST(QZHash, ManyKeysSurviveEveryResize)
{
    // Starts from one slot (mask 0, as the full-table test shows), so the 3000 insertions pass
    // through many resizes.
    QZHash<int> hash(1);
    for (int i = 0; i < 3000; ++i)
        hash.SetAt(keyOf(i), i);
    EXPECT_EQ(hash.GetCount(), 3000u);
    // Every slot is either used or free, so the two counts add up to the capacity.
    EXPECT_EQ(hash.GetUsedCount() + hash.GetFreeCount(), hash.GetMask() + 1);
    EXPECT_EQ(hash.GetMask() & (hash.GetMask() + 1), 0u); // capacity is a power of two
    for (int i = 0; i < 3000; ++i)
    {
        int value = -1;
        ASSERT_TRUE(hash.Lookup(keyOf(i), value)) << i;
        EXPECT_EQ(value, i);
    }
    std::set<std::u16string> seen;
    // Iteration visits occupied slots only; 3000 distinct keys seen means none was lost or visited
    // twice.
    for (const auto& entry : hash)
        seen.insert(entry.key.str());
    EXPECT_EQ(seen.size(), 3000u);

    hash.RemoveAll();
    EXPECT_EQ(hash.GetCount(), 0u);
    // RemoveAll keeps the capacity and frees every slot of it.
    EXPECT_EQ(hash.GetFreeCount(), hash.GetMask() + 1);
    EXPECT_EQ(hash.begin(), hash.end());
}

TEST(QZHash, FullTableLookupEndsAndPointersAreNotOwned)
{
    int target = 7;
    // A single slot, filled by the first key.
    QZHash<int*> hash(1);
    hash.SetAt("only", &target);
    EXPECT_EQ(hash.GetFreeCount(), 0u);
    int* value = nullptr;
    EXPECT_FALSE(hash.Lookup("other", value)); // no free slot ends this search
    ASSERT_TRUE(hash.Lookup("only", value));
    EXPECT_EQ(value, &target);
    hash.SetAt("other", &target); // grows first
    // Mask 1 means the table doubled to two slots before the second key went in.
    EXPECT_EQ(hash.GetMask(), 1u);
    EXPECT_EQ(hash.GetCount(), 2u);
    // The stack value pointed at is never freed by the table (the sanitizer would say so).
}

// Cache files are named by these digests: the bytes hashed are the text's UTF-8.
TEST(QZHashCode, Sha256HexOfTheUtf8Text)
{
    const std::pair<PltxUnicodeString, const char*> cases[] = {
        {PltxUnicodeString(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {PltxUnicodeString(u"abc"),
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {PltxUnicodeString(u"\u00e9"),
         "4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c"},
    };
    for (const auto& [text, digest] : cases)
    {
        SCOPED_TRACE(digest);
        // Digests are compared as 64 lowercase hexadecimal characters.
        EXPECT_EQ(QZR::QZHashCode::Sha256Hex(text).ToStd(), digest);
    }
}

} // namespace
