#include <KoToolkit/QZLogFile.h>
#include <LogSignalHook.h>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// The previous log file and the log file, in the order they were written (the log may roll over
// while a test runs).
std::string readLog()
{
    std::string text;
    for (const std::string& path :
         {QZR::QZLogFile::GetPreviousLogFilePath(), QZR::QZLogFile::GetLogFilePath()})
    {
        std::ifstream in(path, std::ios::binary);
        text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return text;
}
} // namespace

// The hook is in place as soon as the library is loaded, one handler for every signal.
TEST(LogSignalHook, InstalledAtLoad)
{
    struct sigaction first = {};
    ASSERT_EQ(0, sigaction(SIGINT, nullptr, &first));
    EXPECT_NE(SIG_DFL, first.sa_handler);
    for (int signalNumber : LogSignalHook::kSignals)
    {
        struct sigaction current = {};
        ASSERT_EQ(0, sigaction(signalNumber, nullptr, &current));
        EXPECT_EQ(first.sa_handler, current.sa_handler) << signalNumber;
    }
}

// A child raising a fatal signal leaves a record naming it and still dies by that signal. (The
// child first puts the default action under the hook: a sanitizer's own handler would otherwise
// end the process its own way.) The child's log is this test process's own, so no other process
// holds its lock.
TEST(LogSignalHook, ChildLogsAndStillDiesBySignal)
{
    const struct
    {
        int number;
        const char* name;
    } signals[] = {
        {SIGINT, "SIGINT"},
        {SIGILL, "SIGILL"},
        {SIGFPE, "SIGFPE"},
        {SIGSEGV, "SIGSEGV"},
        {SIGBUS, "SIGBUS"},
        {SIGTERM, "SIGTERM"},
        {SIGABRT, "SIGABRT"},
    };
    for (const auto& fatal : signals)
    {
        SCOPED_TRACE(fatal.name);
        const int signalNumber = fatal.number;
        // A record of this process's own before the child's, after which the child's comes.
        const std::string before =
            "a child of " + std::to_string(getpid()) + " raises " + std::to_string(signalNumber);
        QZ_LOG(300, PLTX::PltxUnicodeString(before.c_str()));
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            signal(signalNumber, SIG_DFL);
            LogSignalHook reinstall;
            (void)reinstall;
            raise(signalNumber);
            _exit(0); // only reached when the signal did not end the process
        }
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child exited normally";
        EXPECT_EQ(signalNumber, WTERMSIG(status));
        const std::string after = readLog();
        const size_t at = after.rfind(before);
        ASSERT_NE(std::string::npos, at);
        EXPECT_NE(std::string::npos,
                  after.find("[500] fatal signal " + std::to_string(signalNumber) + " (" +
                                 fatal.name + ")\n",
                             at));
    }
}

namespace
{
volatile sig_atomic_t g_hostHandlerRan = 0;
void hostHandler(int)
{
    g_hostHandlerRan = 1;
}
} // namespace

TEST(LogSignalHook, ChainsToTheHostsHandler)
{
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // A host handler that was there before the hook still runs after the record.
        struct sigaction host = {};
        host.sa_handler = hostHandler;
        sigaction(SIGTERM, &host, nullptr);
        LogSignalHook reinstall;
        (void)reinstall;
        raise(SIGTERM);
        _exit(g_hostHandlerRan ? 7 : 1);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(7, WEXITSTATUS(status));
}

// When the library goes away its handler must not stay installed: the handler that was there
// before comes back.
TEST(LogSignalHook, PutsThePreviousHandlerBackWhenItEnds)
{
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        struct sigaction host = {};
        host.sa_handler = hostHandler;
        sigaction(SIGTERM, &host, nullptr);
        {
            LogSignalHook hook;
            struct sigaction during = {};
            sigaction(SIGTERM, nullptr, &during);
            if (during.sa_handler == hostHandler)
                _exit(2);
        }
        struct sigaction after = {};
        sigaction(SIGTERM, nullptr, &after);
        _exit(after.sa_handler == hostHandler ? 7 : 1);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(7, WEXITSTATUS(status));
}

// A fatal signal that comes while the log is locked (as when it interrupts a record being
// written) does not wait for the lock for ever: the process still ends by the signal.
TEST(LogSignalHook, ASignalWhileTheLogIsLockedStillEndsTheProcess)
{
    QZ_LOG(300, PLTX::PltxUnicodeString("a child raises a signal while it holds the log's lock"));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        const int fd = open(QZR::QZLogFile::GetLogFilePath().c_str(), O_WRONLY | O_APPEND);
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (fd < 0 || fcntl(fd, F_OFD_SETLK, &lock) != 0)
            _exit(3);
        signal(SIGTERM, SIG_DFL);
        LogSignalHook reinstall;
        (void)reinstall;
        raise(SIGTERM);
        _exit(0);
    }
    // Waited for a minute at most, then ended: a record waiting for the lock would never end.
    int status = 0;
    pid_t ended = 0;
    for (int wait = 0; wait < 600 && ended == 0; ++wait)
    {
        ended = waitpid(child, &status, WNOHANG);
        if (ended == 0)
            usleep(100 * 1000);
    }
    if (ended == 0)
    {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the child still waits for the log's lock";
    }
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child exited with " << WEXITSTATUS(status);
    EXPECT_EQ(SIGTERM, WTERMSIG(status));
}
