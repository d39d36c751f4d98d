/*
 * Runs the built server executable as a child process and checks its command line handling, the
 * URL it prints on standard output, its port file, file and control requests over HTTP, and a
 * clean exit on SIGTERM or SIGINT. ServerProcess owns the child and the read end of its output
 * pipe. Tests call readLine to learn the base URL, then signal and waitExit; the destructor kills
 * and reaps a child that waitExit has not reaped.
 */
#include "HttpFetch.h"
#include "ScopedMapServer.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace gavrona
{
namespace
{
using testsupport::HttpFetch;
using namespace std::chrono_literals;

/// One run of the gavrona-mapserver executable with its standard output on a pipe (its standard
/// error goes to /dev/null).
class ServerProcess
{
public:
    explicit ServerProcess(const std::vector<std::string>& arguments)
    {
        // If pipe fails, the object stays unspawned, with m_pid and m_output both at -1.
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // In the child, stdout becomes the pipe's write end and stderr goes to /dev/null; both
        // original pipe ends are then closed, so the child keeps no stray descriptor.
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);

        // argv points into these strings, so they must outlive posix_spawn; the macro gives the
        // program path, which is both the file to run and argv[0].
        std::vector<std::string> all = {GAVRONA_MAPSERVER_EXECUTABLE};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& argument : all)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[1]);
        // The parent keeps only the read end; its write end was closed just above, so a read sees
        // end of file once the child is gone instead of waiting on the parent's own copy.
        m_output = pipeEnds[0];
    }

    ~ServerProcess()
    {
        // A child that waitExit has already reaped is left alone, because its pid may belong to
        // another process by then.
        if (m_pid > 0 && !m_exitStatus)
        {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_output >= 0)
            ::close(m_output);
    }

    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool spawned() const { return m_pid > 0; }

    /// The first line of standard output without its line feed; nothing when none came in time.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::string line;
        while (std::chrono::steady_clock::now() < deadline)
        {
            pollfd ready{m_output, POLLIN, 0};
            // Polls in 20 ms slices so the deadline is checked again, and reads one byte at a time
            // so nothing past the line feed is taken from the pipe; end of file or a read error
            // ends the wait with nothing.
            if (::poll(&ready, 1, 20) <= 0)
                continue;
            char c = 0;
            if (::read(m_output, &c, 1) != 1)
                return std::nullopt;
            if (c == '\n')
                return line;
            line.push_back(c);
        }
        return std::nullopt;
    }

    bool signal(int number) const { return m_pid > 0 && ::kill(m_pid, number) == 0; }

    /// The exit code; nothing when the process did not exit normally in time.
    std::optional<int> waitExit(std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!m_exitStatus && std::chrono::steady_clock::now() < deadline)
        {
            int status = 0;
            // WNOHANG keeps the loop from blocking past the deadline; the status is cached so
            // later calls and the destructor treat the child as reaped.
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
                m_exitStatus = status;
            else
                std::this_thread::sleep_for(5ms);
        }
        // A child killed by a signal, or still running at the deadline, gives nothing instead of a
        // code.
        if (!m_exitStatus || !WIFEXITED(*m_exitStatus))
            return std::nullopt;
        return WEXITSTATUS(*m_exitStatus);
    }

private:
    pid_t m_pid = -1;
    int m_output = -1;
    std::optional<int> m_exitStatus;
};

// Reads only the first line, which is all the port file is compared on.
std::string readFile(const std::filesystem::path& file)
{
    std::ifstream stream(file);
    std::string text;
    std::getline(stream, text);
    return text;
}

TEST(MapServerExecutableTest, PrintsUrlServesAndStopsOnSigterm)
{
    testsupport::ScopedMapServer folder;
    ASSERT_TRUE(folder.started());
    ASSERT_TRUE(folder.writeFile("fixtures/Scenes/a.xml", "<ovl:Scene/>"));
    const auto portFile = folder.root() / "port.txt";

    ServerProcess process(
        {"--root", (folder.root() / "fixtures").string(), "--port-file", portFile.string()});
    ASSERT_TRUE(process.spawned());
    const auto line = process.readLine(10s);
    ASSERT_TRUE(line.has_value());
    // The printed line must begin with the loopback URL prefix; the rest is the port, which must
    // match the port file.
    ASSERT_EQ(0u, line->rfind("http://127.0.0.1:", 0)) << *line;
    const std::string port = line->substr(std::string("http://127.0.0.1:").size());
    EXPECT_EQ(port, readFile(portFile));

    auto result = HttpFetch::get(*line + "/Scenes/a.xml?x=1");
    EXPECT_EQ(200, result.status);
    EXPECT_EQ("<ovl:Scene/>", result.body);

    // The rule arrives as a form-encoded body; the plain log afterwards lists both file requests
    // and none of the control requests.
    result = HttpFetch::post(*line + "/__control/rule",
                             "path=/Scenes/a.xml&status=503&count=1&body=busy&type=text/plain");
    EXPECT_EQ(200, result.status) << result.body;
    result = HttpFetch::get(*line + "/Scenes/a.xml");
    EXPECT_EQ(503, result.status);
    EXPECT_EQ("busy", result.body);
    EXPECT_EQ("GET /Scenes/a.xml?x=1 200\nGET /Scenes/a.xml 503\n",
              HttpFetch::get(*line + "/__control/log").body);
    const auto json = HttpFetch::get(*line + "/__control/log?format=json").body;
    EXPECT_NE(std::string::npos, json.find("\"params\":{\"x\":\"1\"}")) << json;
    EXPECT_EQ("2\n", HttpFetch::get(*line + "/__control/count?path=/Scenes/a.xml").body);

    // After SIGTERM the process must exit with 0, remove its port file and stop accepting
    // connections.
    ASSERT_TRUE(process.signal(SIGTERM));
    EXPECT_EQ(std::optional<int>(0), process.waitExit(10s));
    EXPECT_FALSE(std::filesystem::exists(portFile));
    EXPECT_NE(CURLE_OK, HttpFetch::get(*line + "/Scenes/a.xml").code);
}

TEST(MapServerExecutableTest, StopsOnSigintOnAGivenPort)
{
    testsupport::ScopedMapServer folder;
    ASSERT_TRUE(folder.started());
    ASSERT_TRUE(folder.writeFile("a.txt", "a"));
    // Borrow a free port from the scoped server, then free it for the process.
    const auto port = std::to_string(folder.server().port());
    folder.server().stop();

    ServerProcess process({"--port", port, "--root", folder.root().string()});
    ASSERT_TRUE(process.spawned());
    const auto line = process.readLine(10s);
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ("http://127.0.0.1:" + port, *line);
    EXPECT_EQ("a", HttpFetch::get(*line + "/a.txt").body);
    ASSERT_TRUE(process.signal(SIGINT));
    EXPECT_EQ(std::optional<int>(0), process.waitExit(10s));
}

struct CommandLineCase
{
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
};

TEST(MapServerExecutableTest, RefusesBadCommandLines)
{
    // Usage errors exit with 2: no arguments, an option without its value, an unknown option, a
    // port that is not a number, or 70000 as port. A well-formed command line that names a missing
    // root exits with 1.
    const CommandLineCase cases[] = {
        {"nothing", {}, 2},
        {"no root value", {"--root"}, 2},
        {"unknown option", {"--root", "/tmp", "--colour", "red"}, 2},
        {"bad port", {"--root", "/tmp", "--port", "http"}, 2},
        {"port too large", {"--root", "/tmp", "--port", "70000"}, 2},
        {"missing root", {"--root", "/nonexistent/gavrona/fixtures"}, 1},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        ServerProcess process(testCase.arguments);
        ASSERT_TRUE(process.spawned());
        EXPECT_EQ(std::optional<int>(testCase.exitCode), process.waitExit(10s));
    }
}
} // namespace
} // namespace gavrona
