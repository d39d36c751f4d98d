#include "SystemSupport.h"

#include <KoToolkit/QZLogFile.h>
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
using QZR::QZLogFile;

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    if (file)
        text << file.rdbuf();
    return text.str();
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

// Another process holds the log's lock far longer than a record waits for it: each record then
// costs its bounded wait and is left out, instead of stopping the caller until the lock goes.
// Once the lock is free, the next record is written whole after one that counts the records
// left out.
TEST(QZLogFile, ARecordWaitsForAHeldLockABoundedTimeAndIsLeftOut)
{
    const std::string path = QZLogFile::GetLogFilePath();
    ASSERT_FALSE(path.empty());
    const std::string mark = UniqueMark("locked");
    QZ_LOG(300, PLTX::PltxUnicodeString((mark + "before").c_str()));
    int ready[2];
    int release[2];
    ASSERT_EQ(0, ::pipe(ready));
    ASSERT_EQ(0, ::pipe(release));
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0)
    {
        // Holds the lock until the test lets it go, or 60 s at most (then a record waiting for
        // it without end comes back, late, rather than never).
        ::close(ready[0]);
        ::close(release[1]);
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &lock) != 0 || ::write(ready[1], "l", 1) != 1)
            ::_exit(3);
        pollfd waiting = {release[0], POLLIN, 0};
        ::poll(&waiting, 1, 60 * 1000);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char locked = 0;
    ASSERT_EQ(1, ::read(ready[0], &locked, 1)) << "the other process did not take the lock";
    ::close(ready[0]);

    const auto start = std::chrono::steady_clock::now();
    for (int record = 0; record < 3; ++record)
        QZ_LOG(300, PLTX::PltxUnicodeString((mark + "left out " + std::to_string(record)).c_str()));
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
    const std::string whileLocked = ReadText(path);
    ::close(release[1]);
    int status = 0;
    ASSERT_EQ(holder, ::waitpid(holder, &status, 0));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_LT(waited, 5000) << "ms three records waited for the held lock";
    EXPECT_EQ(std::string::npos, whileLocked.find(mark + "left out")) << "written under the lock";
    QZ_LOG(300, PLTX::PltxUnicodeString((mark + "after").c_str()));
    std::vector<std::string> lines = FileLines();
    const auto after = std::find_if(lines.begin(),
                                    lines.end(),
                                    [&](const std::string& line)
                                    { return line.find(mark + "after") != std::string::npos; });
    ASSERT_NE(lines.end(), after);
    ASSERT_NE(lines.begin(), after);
    EXPECT_NE(std::string::npos,
              std::prev(after)->find("[300] 3 records before this one were left out: the log "
                                     "stayed locked for longer than 100 ms (QZLogFile.cpp:"))
        << *std::prev(after);
    EXPECT_EQ(1u, LinesHolding(mark + "before").size());
    EXPECT_TRUE(LinesHolding(mark + "left out").empty());
    // The records left out of the file are kept in memory.
    EXPECT_EQ(mark + "left out 2", KeptRecord(mark + "left out 2").text);
}

namespace
{
namespace fs = std::filesystem;
using gavrona::testsupport::ScopedEnv;
using gavrona::testsupport::TemporaryFolder;

// Starts the log writer (LogWriterMain.cpp) as a process of its own in the environment of this
// one, in the folder `folder`; its process id, or -1.
pid_t StartWriter(const std::vector<std::string>& arguments, const fs::path& folder)
{
    std::vector<std::string> words = {GAVRONA_LOG_WRITER};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t child = -1;
    if (::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        child = -1;
    ::posix_spawn_file_actions_destroy(&actions);
    return child;
}

// The exit status of the writer; -1 when it did not exit by itself.
int ExitOf(pid_t child)
{
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Runs the writer to write `records` records holding `mark`; its exit status.
int RunWriter(const std::string& mark, int records, const fs::path& folder)
{
    return ExitOf(StartWriter({mark, std::to_string(records)}, folder));
}

// Whether the file at `path` holds `bytes`; says how many it holds when not.
::testing::AssertionResult Holds(const fs::path& path, const std::string& bytes)
{
    const std::string text = ReadText(path);
    if (text == bytes)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << path << " holds " << text.size() << " bytes, not the " << bytes.size() << " it held";
}

// Bytes a record of the log writer takes in the file at most.
constexpr size_t kWritersLongestLine = 4 * 4000 + 200;

// A file or folder's status, not following a link; st_mode 0 when there is none.
struct stat StatusOf(const fs::path& path)
{
    struct stat status = {};
    if (::lstat(path.c_str(), &status) != 0)
        status.st_mode = 0;
    return status;
}
} // namespace

// Processes sharing the log, each writing records that roll the file over about every 65, and
// after each record looking at both files: the log file never passes its bound, the previous
// file, once there, is always a file that was full, so none is lost or emptied and the two stay
// within twice the bound; and every line of both is a whole record.
TEST(QZLogFileProcesses, RollTheSharedLogOverOneAtATime)
{
    TemporaryFolder folder("log-shared");
    ASSERT_TRUE(folder.ok());
    const fs::path log = folder / "shared.log";
    const ScopedEnv file("GAVRONA_LOG_FILE", log.string());
    std::vector<pid_t> writers;
    for (int writer = 0; writer < 6; ++writer)
        writers.push_back(
            StartWriter({"--watch", "writer-" + std::to_string(writer), "250"}, folder.path()));
    for (pid_t writer : writers)
        EXPECT_EQ(0, ExitOf(writer)) << "a writer saw the files otherwise (its words above)";

    for (const bool previous : {false, true})
    {
        SCOPED_TRACE(previous ? "the previous file" : "the log file");
        const std::string text = ReadText(previous ? log.string() + ".1" : log.string());
        EXPECT_LE(text.size(), QZLogFile::kMaxFileBytes);
        if (previous)
        {
            EXPECT_GT(text.size(), QZLogFile::kMaxFileBytes - kWritersLongestLine);
        }
        std::istringstream lines(text);
        size_t count = 0;
        for (std::string line; std::getline(lines, line); ++count)
        {
            ASSERT_TRUE(line.rfind("[300] writer-", 21) == 21 && line.back() == ')' &&
                        line.find("[300] ", 22) == std::string::npos)
                << "line " << count << " is no whole record: " << line.substr(0, 80);
        }
        EXPECT_GT(count, 0u);
    }
}

// What the log's path or its previous file's path lead to when they are no regular files of the
// user's own is left alone: the log writes through no link, empties no file, replaces no file of
// another user's, and a full log that cannot be moved aside stays as it is while the records are
// left out. (Another user's file is made only where the test may give a file away.)
TEST(QZLogFileProcesses, FollowNoLinkAndEmptyNoFile)
{
    enum class Log
    {
        LinkToLargeFile,
        LinkToSmallFile,
        Full,
    };
    enum class Previous
    {
        None,
        Folder,
        LinkToFile,
        OtherUsersFile,
    };
    const struct
    {
        const char* name;
        Log log;
        Previous previous;
    } cases[] = {
        {"the log a link to a file over the bound, the previous file a folder",
         Log::LinkToLargeFile,
         Previous::Folder},
        {"the log a link to a small file", Log::LinkToSmallFile, Previous::None},
        {"a full log, the previous file a folder", Log::Full, Previous::Folder},
        {"a full log, the previous file a link", Log::Full, Previous::LinkToFile},
        {"a full log, the previous file another user's", Log::Full, Previous::OtherUsersFile},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder("log-links");
        ASSERT_TRUE(folder.ok());
        const fs::path log = folder / "gavrona.log";
        const fs::path previous = folder / "gavrona.log.1";
        const fs::path users = folder / "users-file";
        const std::string usersBytes =
            c.log == Log::LinkToSmallFile ? "the user's own words\n" : std::string(3 << 19, 'u');
        std::ofstream(users, std::ios::binary) << usersBytes;
        const std::string fullLog = std::string(QZLogFile::kMaxFileBytes - 100, 'f') + "\n";
        if (c.log == Log::Full)
            std::ofstream(log, std::ios::binary) << fullLog;
        else
            fs::create_symlink(users, log);
        if (c.previous == Previous::Folder)
            fs::create_directory(previous);
        else if (c.previous == Previous::LinkToFile)
            fs::create_symlink(users, previous);
        const std::string othersBytes = "another user's words\n";
        if (c.previous == Previous::OtherUsersFile)
        {
            std::ofstream(previous, std::ios::binary) << othersBytes;
            if (::chown(previous.c_str(), ::geteuid() + 4242, -1) != 0)
            {
                std::cout << "another user's file left out: this user may not give one away\n";
                continue;
            }
        }

        const ScopedEnv file("GAVRONA_LOG_FILE", log.string());
        const std::string mark = UniqueMark("left-out");
        EXPECT_EQ(0, RunWriter(mark, 3, folder.path()));

        EXPECT_TRUE(Holds(users, usersBytes));
        if (c.log == Log::Full)
        {
            EXPECT_TRUE(Holds(log, fullLog));
        }
        else
        {
            EXPECT_TRUE(fs::is_symlink(log));
        }
        EXPECT_EQ(c.previous == Previous::Folder, fs::is_directory(fs::symlink_status(previous)));
        EXPECT_EQ(c.previous == Previous::LinkToFile, fs::is_symlink(previous));
        if (c.previous == Previous::OtherUsersFile)
        {
            EXPECT_TRUE(Holds(previous, othersBytes));
            EXPECT_EQ(::geteuid() + 4242, StatusOf(previous).st_uid);
        }
        for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
        {
            if (entry.is_regular_file() && !entry.is_symlink())
            {
                EXPECT_EQ(std::string::npos, ReadText(entry.path()).find(mark)) << entry.path();
            }
        }
    }
}

// Without $GAVRONA_LOG_FILE the log is "Gavrona/Orvalon.log" in the user's state folder: the
// absolute $XDG_STATE_HOME, else ".local/state" in the home. Its folder, and each folder made on
// the way, is readable by the user only; an own folder open to others is closed.
TEST(QZLogFileProcesses, TheDefaultLogIsInTheUsersStateFolder)
{
    const struct
    {
        const char* name;
        const char* stateHome; // below the test's folder when it starts with "/"; null: unset
        const char* folder;    // where the log goes, below the test's folder
        bool openFolderBefore; // the log's folder is there before, open to others
    } cases[] = {
        {"the state folder", "/state", "state/Gavrona", false},
        {"no state folder", nullptr, "home/.local/state/Gavrona", false},
        {"an empty state folder", "", "home/.local/state/Gavrona", false},
        {"a relative state folder", "state", "home/.local/state/Gavrona", false},
        {"an own folder open to others", "/state", "state/Gavrona", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TemporaryFolder top("log-home");
        ASSERT_TRUE(top.ok());
        fs::create_directories(top / "home");
        fs::create_directories(top / "tmp");
        if (c.openFolderBefore)
        {
            fs::create_directories(top / c.folder);
            ::chmod((top / c.folder).c_str(), 0755);
        }
        const std::string stateHome = c.stateHome && c.stateHome[0] == '/'
                                          ? top.path().string() + c.stateHome
                                          : std::string(c.stateHome ? c.stateHome : "");
        const ScopedEnv file("GAVRONA_LOG_FILE", nullptr);
        const ScopedEnv home("HOME", (top / "home").string());
        const ScopedEnv tmp("TMPDIR", (top / "tmp").string());
        const ScopedEnv state("XDG_STATE_HOME", c.stateHome ? stateHome.c_str() : nullptr);
        const std::string mark = UniqueMark("default");
        EXPECT_EQ(0, RunWriter(mark, 1, top.path()));

        EXPECT_NE(std::string::npos, ReadText(top / c.folder / "Orvalon.log").find(mark));
        // The log's folder, and the folders above it up to the test's own that the log made.
        for (fs::path folder = top / c.folder; folder != top.path() && folder != top / "home";
             folder = folder.parent_path())
        {
            EXPECT_EQ(S_IFDIR | 0700, StatusOf(folder).st_mode) << folder;
            if (c.openFolderBefore)
                break;
        }
    }
}

// A default log folder that is a link, or another user's folder, is not written to, whatever
// is there. (Another user's folder is made only where the test may give a folder away.)
TEST(QZLogFileProcesses, TheDefaultFolderIsWrittenOnlyWhenItIsTheUsersOwn)
{
    for (const bool link : {true, false})
    {
        SCOPED_TRACE(link ? "a link to an own folder" : "another user's folder");
        TemporaryFolder top("log-folder");
        ASSERT_TRUE(top.ok());
        const fs::path elsewhere = top / "elsewhere";
        fs::create_directories(elsewhere);
        fs::create_directories(top / "state");
        if (link)
        {
            fs::create_directory_symlink(elsewhere, top / "state" / "Gavrona");
        }
        else
        {
            fs::create_directory(top / "state" / "Gavrona");
            ::chmod((top / "state" / "Gavrona").c_str(), 0777);
            if (::chown((top / "state" / "Gavrona").c_str(), ::geteuid() + 4242, -1) != 0)
            {
                std::cout << "another user's folder left out: this user may not give one away\n";
                continue;
            }
        }
        // The temporary folder is the state folder too, so that a log kept in the temporary
        // folder meets the same folder.
        const ScopedEnv file("GAVRONA_LOG_FILE", nullptr);
        const ScopedEnv home("HOME", (top / "home").string());
        const ScopedEnv tmp("TMPDIR", (top / "state").string());
        const ScopedEnv state("XDG_STATE_HOME", (top / "state").string());
        EXPECT_EQ(0, RunWriter(UniqueMark("not-own"), 2, top.path()));

        const fs::path written = link ? elsewhere : top / "state" / "Gavrona";
        EXPECT_TRUE(fs::is_empty(written)) << written;
        if (link)
        {
            EXPECT_TRUE(fs::is_symlink(top / "state" / "Gavrona"));
        }
    }
}
