#include <KoBase/QZCallJournal.h>
#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using QZR::QZCallJournal;

// The journal keeps the latest 8,192 entries, oldest first, whatever came before; entries of
// every length (short ones and long ones, in turns, whole or as a call with its number) come
// back as recorded.
TEST(QZCallJournalTest, KeepsTheLatestEntriesOldestFirst)
{
    const auto number = [](int i) -> long long
    {
        switch (i % 5)
        {
        case 1:
            return -i;
        case 3:
            return i % 2 ? LLONG_MIN : LLONG_MAX;
        default:
            return i;
        }
    };
    const auto entry = [&number](int i)
    {
        if (i % 3 == 0)
            return "QZLayer3DManager::CreateLayer3D(" + std::to_string(i) + ")";
        if (i % 3 == 1)
            return "F(" + std::to_string(number(i)) + ")";
        return std::to_string(i);
    };
    const auto record = [&number](int i)
    {
        if (i % 3 == 0)
            QZCallJournal::Record("QZLayer3DManager::CreateLayer3D", i);
        else if (i % 3 == 1)
            QZCallJournal::Record("F", number(i));
        else
            QZCallJournal::Record(std::to_string(i));
    };
    for (const int count : {0, 1, 8191, 8192, 8193, 20000})
    {
        SCOPED_TRACE(count);
        QZCallJournal::Clear();
        for (int i = 0; i < count; ++i)
            record(i);
        std::vector<std::string> expected;
        for (int i = count > 8192 ? count - 8192 : 0; i < count; ++i)
            expected.push_back(entry(i));
        EXPECT_EQ(expected, QZCallJournal::GetEntries());
    }
    QZCallJournal::Clear();
    EXPECT_TRUE(QZCallJournal::GetEntries().empty());
}
} // namespace
