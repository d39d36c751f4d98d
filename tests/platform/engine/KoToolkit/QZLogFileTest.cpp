#include <KoToolkit/QZLogFile.h>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using QZR::QZLogFile;

// The lines of the log file.
std::vector<std::string> FileLines()
{
    std::ifstream file(QZLogFile::GetLogFilePath());
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}
} // namespace

// A text holding line breaks and other control characters (a name a hostile file gave) is one
// line of the file, each such character written as "\xNN"; the record kept in memory holds the
// text as given.
TEST(QZLogFile, ARecordIsOneLineWhateverItsTextHolds)
{
    const std::string text = "a name \"x\n2026-01-01T00:00:00Z [500] forged\r\t\x1B\x7F\"";
    const size_t before = FileLines().size();
    QZ_LOG(400, PLTX::PltxUnicodeString(text.c_str()));

    const std::vector<std::string> lines = FileLines();
    ASSERT_EQ(before + 1, lines.size());
    EXPECT_NE(std::string::npos,
              lines.back().find("[400] a name \"x\\x0A2026-01-01T00:00:00Z [500] "
                                "forged\\x0D\\x09\\x1B\\x7F\""))
        << lines.back();
    EXPECT_EQ(text, QZLogFile::GetInstance()->GetRecords().back().text);
}
