#include <KoToolkit/QZLogFile.h>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace
{
using QZR::QZLogFile;

std::vector<std::string> Texts()
{
    std::vector<std::string> texts;
    for (const auto& record : QZLogFile::GetInstance()->GetRecords())
        texts.push_back(record.text);
    return texts;
}

void Log(const char* text)
{
    QZ_LOG(300, PLTX::PltxUnicodeString(text));
}

// A hold keeps back only its own thread's records: another thread's come at once, and the held
// ones come in their order when released, at the end of a hold not told otherwise, or never
// when dropped; records after the hold stopped are written at once.
TEST(QZLogFileHold, KeepsBackOnlyItsThreadsRecordsUntilToldWhatToDoWithThem)
{
    enum class End
    {
        Release,
        Drop,
        None,
    };
    const struct
    {
        const char* name;
        End end;
        std::vector<std::string> logged;
    } cases[] = {
        {"released", End::Release, {"other", "after", "held 1", "held 2"}},
        {"dropped", End::Drop, {"other", "after"}},
        {"ended", End::None, {"other", "after", "held 1", "held 2"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        QZLogFile::GetInstance()->ClearRecords();
        {
            QZLogFile::Hold hold;
            Log("held 1");
            std::thread([] { Log("other"); }).join();
            Log("held 2");
            hold.Stop();
            Log("after");
            if (c.end == End::Release)
                hold.Release();
            else if (c.end == End::Drop)
                hold.Drop();
        }
        EXPECT_EQ(c.logged, Texts());
    }
}

TEST(QZLogFileHold, AnInnerHoldReleasesIntoTheOuterOne)
{
    QZLogFile::GetInstance()->ClearRecords();
    {
        QZLogFile::Hold outer;
        Log("outer 1");
        {
            QZLogFile::Hold inner;
            Log("inner");
        }
        Log("outer 2");
        EXPECT_TRUE(Texts().empty());
        outer.Drop();
        Log("free");
    }
    EXPECT_EQ(std::vector<std::string>{"free"}, Texts());
}
} // namespace
