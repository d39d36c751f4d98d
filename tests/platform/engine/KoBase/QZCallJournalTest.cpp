#include <KoBase/QZCallJournal.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using QZR::QZCallJournal;

// The journal keeps the latest 8,192 entries, oldest first, whatever came before; entries of
// every length (short ones and long ones, in turns) come back as recorded.
TEST(QZCallJournalTest, KeepsTheLatestEntriesOldestFirst)
{
    const auto entry = [](int i)
    {
        return i % 3 == 0 ? "QZLayer3DManager::CreateLayer3D(" + std::to_string(i) + ")"
                          : std::to_string(i);
    };
    for (const int count : {0, 1, 8191, 8192, 8193, 20000})
    {
        SCOPED_TRACE(count);
        QZCallJournal::Clear();
        for (int i = 0; i < count; ++i)
            QZCallJournal::Record(entry(i));
        std::vector<std::string> expected;
        for (int i = count > 8192 ? count - 8192 : 0; i < count; ++i)
            expected.push_back(entry(i));
        EXPECT_EQ(expected, QZCallJournal::GetEntries());
    }
    QZCallJournal::Clear();
    EXPECT_TRUE(QZCallJournal::GetEntries().empty());
}
} // namespace
