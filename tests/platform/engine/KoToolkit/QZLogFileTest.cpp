#include <KoToolkit/QZLogFile.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
using QZR::QZLogFile;

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The lines of the previous log file and then of the log file. Other tests of the run may share
// the log and roll it over meanwhile, so a test looks for its own records in both.
std::vector<std::string> FileLines()
{
    std::vector<std::string> lines;
    for (const std::string& path :
         {QZLogFile::GetPreviousLogFilePath(), QZLogFile::GetLogFilePath()})
    {
        std::ifstream file(path, std::ios::binary);
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
    }
    return lines;
}

// The lines of the log's files that hold `text`.
std::vector<std::string> LinesHolding(const std::string& text)
{
    std::vector<std::string> found;
    for (const std::string& line : FileLines())
    {
        if (line.find(text) != std::string::npos)
            found.push_back(line);
    }
    return found;
}

// A text no other record of the run holds.
std::string UniqueMark(const char* what)
{
    return std::string(what) + "-" +
           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + " ";
}

// The kept record whose text begins with `mark`; an empty record when there is none.
QZLogFile::Record KeptRecord(const std::string& mark)
{
    for (const auto& record : QZLogFile::GetInstance()->GetRecords())
    {
        if (record.text.compare(0, mark.size(), mark) == 0)
            return record;
    }
    return {};
}

// Whether `cut` is `original` cut as the log cuts a text to `maxBytes`: either `original` whole,
// or a start of it of whole characters followed by "…[cut N bytes]", within `maxBytes`.
::testing::AssertionResult
IsCutOf(const std::string& original, const std::string& cut, size_t maxBytes)
{
    if (original.size() <= maxBytes)
    {
        if (cut == original)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "a text within the bound changed";
    }
    if (cut.size() > maxBytes)
        return ::testing::AssertionFailure() << cut.size() << " bytes kept";
    const size_t at = cut.rfind("\u2026[cut ");
    if (at == std::string::npos)
        return ::testing::AssertionFailure() << "no cut mark: " << cut.substr(cut.size() - 40);
    if (cut.compare(0, at, original, 0, at) != 0)
        return ::testing::AssertionFailure() << "the kept part is not the text's start";
    if ((static_cast<unsigned char>(original[at]) & 0xC0) == 0x80)
        return ::testing::AssertionFailure() << "cut inside a character at byte " << at;
    const std::string mark = "\u2026[cut " + std::to_string(original.size() - at) + " bytes]";
    if (cut.substr(at) != mark)
        return ::testing::AssertionFailure() << "mark " << cut.substr(at) << ", not " << mark;
    return ::testing::AssertionSuccess();
}

std::string Repeat(const std::string& piece, size_t times)
{
    std::string text;
    for (size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}
} // namespace

// A text holding line breaks, other control characters and the Unicode line separators (a name
// a hostile file gave) is one line of the file for a reader that splits on any of them; each
// such character is written escaped, and the record kept in memory holds the text as given.
TEST(QZLogFile, ARecordIsOneLineWhateverItsTextHolds)
{
    const std::string mark = UniqueMark("one-line");
    const std::string text = mark + "a name \"x\n2026-01-01T00:00:00Z [500] forged\r\t\x1B\x7F"
                                    "\u2028[500] forged\u2029[500] forged\u0085[500] forged\"";
    QZ_LOG(400, PLTX::PltxUnicodeString(text.c_str()));

    const std::vector<std::string> lines = LinesHolding(mark);
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos,
              lines[0].find("[400] " + mark +
                            "a name \"x\\x0A2026-01-01T00:00:00Z [500] "
                            "forged\\x0D\\x09\\x1B\\x7F\\u2028[500] forged\\u2029[500] "
                            "forged\\u0085[500] forged\""))
        << lines[0];
    for (const char* separator : {"\u2028", "\u2029", "\u0085", "\r"})
        EXPECT_EQ(std::string::npos, lines[0].find(separator)) << lines[0];
    EXPECT_EQ(text, KeptRecord(mark).text);
}

// A text or code longer than its bound keeps a start of whole UTF-8 characters and says how
// much was cut, in memory and in the file alike; one within the bound stays whole.
TEST(QZLogFile, ALongTextOrCodeIsCutBetweenCharactersAndMarked)
{
    const size_t bound = QZLogFile::kMaxTextBytes;
    const struct
    {
        const char* name;
        std::string body;
        size_t bytes; // the text's length in bytes, mark included; 0: mark and body whole
    } cases[] = {
        {"at the bound", std::string(bound, 'a'), bound},
        {"a byte past the bound", std::string(bound, 'a'), bound + 1},
        {"two-byte characters", Repeat("\u00E9", bound), 0},
        {"three-byte characters", Repeat("\u20AC", bound), 0},
        {"four-byte characters", Repeat("\U0001F600", bound), 0},
        {"characters of every length", Repeat("a\u00E9\u20AC\U0001F600", bound), 0},
        {"64 KiB", std::string(64 << 10, 'n'), 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The mark leads the text and moves the body on by one byte more each time, so that the
        // cut falls on every byte of a character.
        for (size_t shift = 0; shift < 4; ++shift)
        {
            SCOPED_TRACE(shift);
            const std::string mark = UniqueMark("cut") + std::string(shift, '-');
            std::string text = mark + c.body;
            if (c.bytes)
                text.resize(c.bytes, 'a');
            QZ_LOG(400, PLTX::PltxUnicodeString(text.c_str()));

            const std::string kept = KeptRecord(mark).text;
            EXPECT_TRUE(IsCutOf(text, kept, bound));
            const std::vector<std::string> lines = LinesHolding(mark);
            ASSERT_EQ(1u, lines.size());
            EXPECT_NE(std::string::npos, lines[0].find("[400] " + kept + " (QZLogFileTest.cpp:"));
        }
    }

    const std::string mark = UniqueMark("code");
    const std::string code = Repeat("E\u00E9", 100);
    QZ_LOG(400, PLTX::PltxUnicodeString(code.c_str()), PLTX::PltxUnicodeString(mark.c_str()));
    const QZLogFile::Record record = KeptRecord(mark);
    EXPECT_TRUE(IsCutOf(code, record.code, QZLogFile::kMaxCodeBytes));
    const std::vector<std::string> lines = LinesHolding(mark);
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("[400] " + record.code + " " + mark));
}

// Records of the bound's length written until the file rolls over, and a few more: the log file
// and the previous one each stay within the file bound, the newest record is in the log file,
// and the records before it are there and in the previous file, in their order. (The test rolls
// the file over once only, as other tests of the run may share the log.)
TEST(QZLogFile, TheFileRollsOverToOnePreviousFileAtItsSize)
{
    const std::string mark = UniqueMark("roll");
    const std::string body(8 << 10, 'r');
    const auto fileNumber = []
    {
        struct stat status = {};
        return ::stat(QZLogFile::GetLogFilePath().c_str(), &status) == 0 ? status.st_ino : 0;
    };
    const auto log = [&](size_t number)
    { QZ_LOG(300, PLTX::PltxUnicodeString((mark + std::to_string(number) + " " + body).c_str())); };
    log(0);
    const auto first = fileNumber();
    size_t records = 1;
    for (size_t after = 0; after < 16 && records < 2 * QZLogFile::kMaxFileBytes / 4096; ++records)
    {
        log(records);
        if (fileNumber() != first)
            ++after;
    }
    ASSERT_NE(first, fileNumber()) << "no roll-over after " << records << " records";

    const std::string current = ReadText(QZLogFile::GetLogFilePath());
    const std::string previous = ReadText(QZLogFile::GetPreviousLogFilePath());
    EXPECT_LE(current.size(), QZLogFile::kMaxFileBytes);
    EXPECT_LE(previous.size(), QZLogFile::kMaxFileBytes);
    EXPECT_NE(std::string::npos, current.find(mark + std::to_string(records - 1) + " "));

    // This test's records in the two files: the last ones written, none left out between.
    std::vector<size_t> numbers;
    for (const std::string& line : LinesHolding(mark))
    {
        const size_t at = line.find(mark) + mark.size();
        numbers.push_back(std::stoul(line.substr(at)));
    }
    ASSERT_GT(numbers.size(), 16u);
    for (size_t i = 0; i < numbers.size(); ++i)
        ASSERT_EQ(records - numbers.size() + i, numbers[i]) << "record " << i << " of the files";
}
