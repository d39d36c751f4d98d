// The main of every test program. The process gives itself a log of its own below the build
// tree before anything runs, so that no test writes into the user's log and no two test
// processes share one (a record waits a bounded time for a log another process holds, then is
// left out):
//
//     TEST_LOG_FOLDER/PROGRAM/RUN.log
//
// PROGRAM is the program's file name and RUN its --gtest_filter (as CTest gives one test a run),
// "list" for --gtest_list_tests and "all" otherwise, each character but a letter, a digit, ".",
// "-" and "_" written "_". A log an earlier run left under that name goes first.
//
// The libraries the program links fix where their log is, and make its folder, as they load, so
// the program starts itself again with $GAVRONA_LOG_FILE set before any of them is initialized:
// from the executable's pre-initialization functions, which run before those of every library.
// That step calls only the system's file and exec calls, without allocating. $GAVRONA_TEST_OWN_LOG
// marks the second start; the processes a test starts inherit it with the log the test gives
// them.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr char kLogVariable[] = "GAVRONA_LOG_FILE=";
constexpr char kMarker[] = "GAVRONA_TEST_OWN_LOG=";
constexpr size_t kMaxNameBytes = 200;
constexpr size_t kMaxVariables = 8192;

char g_program[4096];
char g_log[sizeof kLogVariable + 4096];
char* g_environment[kMaxVariables + 3];

bool startsWith(const char* text, const char* start)
{
    while (*start && *text == *start)
    {
        ++text;
        ++start;
    }
    return *start == '\0';
}

// Appends `text` to `buffer` (of `size` bytes) at `used`; with `asName` each character a file
// name should not hold is written "_", and at most kMaxNameBytes are taken. False when it does
// not fit.
bool append(char* buffer, size_t size, size_t& used, const char* text, bool asName = false)
{
    for (size_t taken = 0; *text && (!asName || taken < kMaxNameBytes); ++text, ++taken)
    {
        if (used + 1 >= size)
            return false;
        const char c = *text;
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        buffer[used++] = !asName || plain ? c : '_';
    }
    buffer[used] = '\0';
    return true;
}

void tell(const char* text)
{
    size_t length = 0;
    while (text[length])
        ++length;
    if (::write(STDERR_FILENO, text, length) < 0)
        return;
}

// Starts the program again with a log of its own; returns only when it cannot.
void restartWithOwnLog(int, char** argv, char** environment)
{
    size_t variables = 0;
    for (char** variable = environment; *variable; ++variable, ++variables)
    {
        if (startsWith(*variable, kMarker))
            return;
    }
    if (variables > kMaxVariables)
        return;
    const char* run = "all";
    for (char** word = argv + 1; *word; ++word)
    {
        if (startsWith(*word, "--gtest_filter="))
            run = *word + sizeof "--gtest_filter=" - 1;
        else if (startsWith(*word, "--gtest_list_tests"))
            run = "list";
    }
    const ssize_t length = ::readlink("/proc/self/exe", g_program, sizeof g_program - 1);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof g_program - 1)
        return;
    g_program[length] = '\0';
    const char* name = g_program;
    for (const char* c = g_program; *c; ++c)
    {
        if (*c == '/')
            name = c + 1;
    }

    size_t used = 0;
    if (!append(g_log, sizeof g_log, used, kLogVariable) ||
        !append(g_log, sizeof g_log, used, GAVRONA_TEST_LOG_FOLDER))
        return;
    char* const path = g_log + sizeof kLogVariable - 1;
    ::mkdir(path, 0700);
    if (!append(g_log, sizeof g_log, used, "/") || !append(g_log, sizeof g_log, used, name, true))
        return;
    ::mkdir(path, 0700);
    if (!append(g_log, sizeof g_log, used, "/") || !append(g_log, sizeof g_log, used, run, true) ||
        !append(g_log, sizeof g_log, used, ".log.1"))
        return;
    ::unlink(path);
    g_log[used - 2] = '\0';
    ::unlink(path);

    size_t kept = 0;
    for (char** variable = environment; *variable; ++variable)
    {
        if (!startsWith(*variable, kLogVariable))
            g_environment[kept++] = *variable;
    }
    g_environment[kept++] = g_log;
    g_environment[kept++] = const_cast<char*>("GAVRONA_TEST_OWN_LOG=1");
    g_environment[kept] = nullptr;
    ::execve("/proc/self/exe", argv, g_environment);
    tell("the test program could not start again with a log of its own\n");
}

__attribute__((section(".preinit_array"),
               used)) void (*s_restartWithOwnLog)(int, char**, char**) = restartWithOwnLog;
} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
