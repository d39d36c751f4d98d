#pragma once

#include <arpa/inet.h>
#include <cstdlib>
#include <filesystem>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

// What every test may need of the system, whatever it links: temporary folders, environment
// variables for a scope and a closed loopback port.
namespace gavrona::testsupport
{
/// Where Debian's assimp-testmodels package (which tools/packages.sh installs) puts its models.
inline std::filesystem::path AssimpTestModelsDir()
{
    return "/usr/share/assimp/models";
}

/// A new empty folder under the temporary folder ($TMPDIR, else /tmp), named from the prefix;
/// empty when it cannot be made. The caller removes it; TemporaryFolder does so itself.
inline std::filesystem::path makeTempFolder(const std::string& prefix)
{
    std::error_code error;
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / (prefix + "-XXXXXX")).string();
    if (error || ::mkdtemp(pattern.data()) == nullptr)
        return {};
    return std::filesystem::canonical(pattern, error);
}

/// A new empty folder under the temporary folder for the object's life; removed with everything
/// in it when the object goes.
class TemporaryFolder
{
public:
    /// Makes the folder, named from the prefix; check ok().
    explicit TemporaryFolder(const std::string& prefix = "gavrona-test")
        : m_path(makeTempFolder(prefix))
    {
    }

    ~TemporaryFolder()
    {
        std::error_code error;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, error);
    }

    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    /// True when the folder was made.
    bool ok() const { return !m_path.empty(); }
    /// The folder (canonical); empty when it could not be made.
    const std::filesystem::path& path() const { return m_path; }
    /// A path below the folder.
    std::filesystem::path operator/(const std::filesystem::path& relative) const
    {
        return m_path / relative;
    }

private:
    std::filesystem::path m_path;
};

/// A port of 127.0.0.1 on which nothing listens (bound once, then released).
inline int closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

/// Sets an environment variable for a scope (a null value unsets it) and puts the old value back.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name, value.c_str()) {}
    ~ScopedEnv()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

} // namespace gavrona::testsupport
