#pragma once

#include "MapServerFixture.h"

#include <KoBase/PltxUnicodeString.h>
#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoNetToolkit/QZHttpHelper.h>
#include <algorithm>
#include <arpa/inet.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace gavrona::nettest
{
/// UTF-8 text as an engine string.
inline PLTX::PltxUnicodeString u(const std::string& text)
{
    PLTX::PltxUnicodeString result;
    result.FromStd(text);
    return result;
}

inline bool writeText(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << text;
    return static_cast<bool>(stream.flush());
}

inline std::string readText(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

/// The names of the entries of a folder, sorted.
inline std::vector<std::string> fileNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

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

/// Sets an environment variable for a scope and puts the old value back.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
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

/// One loopback map server and one empty local folder per test; the process-wide timeouts and
/// sessions are put back afterwards.
class NetFixture : public testsupport::MapServerFixture
{
protected:
    void SetUp() override
    {
        testsupport::MapServerFixture::SetUp();
        std::error_code error;
        std::string pattern =
            (std::filesystem::temp_directory_path(error) / "konet-XXXXXX").string();
        ASSERT_NE(nullptr, ::mkdtemp(pattern.data()));
        m_folder = pattern;
    }

    void TearDown() override
    {
        QZR::QZHttpHelper::SetTimeouts(QZR::QZHttpHelper::kDefaultConnectTimeoutMs,
                                       QZR::QZHttpHelper::kDefaultTotalTimeoutMs);
        QZR::QZGeoSpatialDownloadRequest::ms_strJsessionIDs.RemoveAll();
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    /// The local folder of this test, empty at the start.
    const std::filesystem::path& folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
};

} // namespace gavrona::nettest
