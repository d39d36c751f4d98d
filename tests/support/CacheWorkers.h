#pragma once

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace gavrona::testsupport
{
/// One process of the test's cache-worker program, sharing a cache root with the test: commands
/// go to its standard input, one line each, and each is answered by one line.
class CacheWorker
{
public:
    /// Starts `program` on the cache root `root` with the bound `bound` in bytes.
    CacheWorker(const std::string& program, const std::filesystem::path& root, uint64_t bound)
    {
        int in[2];
        int out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        const std::string rootText = root.string();
        const std::string boundText = std::to_string(bound);
        char* argv[] = {const_cast<char*>(program.c_str()),
                        const_cast<char*>(rootText.c_str()),
                        const_cast<char*>(boundText.c_str()),
                        nullptr};
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        m_in = in[1];
        m_out = out[0];
    }

    ~CacheWorker()
    {
        if (m_pid > 0)
        {
            Ask("exit", std::chrono::seconds(10));
            Kill();
        }
        if (m_in >= 0)
            ::close(m_in);
        if (m_out >= 0)
            ::close(m_out);
    }

    CacheWorker(const CacheWorker&) = delete;
    CacheWorker& operator=(const CacheWorker&) = delete;

    /// True while the process runs.
    bool IsRunning() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }

    /// Sends `command` and gives its answer; nothing when none came within `wait`.
    std::optional<std::string> Ask(const std::string& command,
                                   std::chrono::milliseconds wait = std::chrono::seconds(10))
    {
        if (!Send(command))
            return std::nullopt;
        return Answer(wait);
    }

    /// Sends `command` without waiting for its answer.
    bool Send(const std::string& command)
    {
        const std::string line = command + "\n";
        return m_pid > 0 &&
               ::write(m_in, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    }

    /// The next answer; nothing when none came within `wait`.
    std::optional<std::string> Answer(std::chrono::milliseconds wait)
    {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        for (;;)
        {
            const size_t newline = m_buffer.find('\n');
            if (newline != std::string::npos)
            {
                std::string answer = m_buffer.substr(0, newline);
                m_buffer.erase(0, newline + 1);
                return answer;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return std::nullopt;
            pollfd ready = {m_out, POLLIN, 0};
            if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
                continue;
            char chunk[256];
            const ssize_t got = ::read(m_out, chunk, sizeof chunk);
            if (got <= 0)
                return std::nullopt;
            m_buffer.append(chunk, static_cast<size_t>(got));
        }
    }

    /// Ends the process at once, as a crash or the user would.
    void Kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_buffer;
};
} // namespace gavrona::testsupport
