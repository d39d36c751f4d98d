#pragma once

#include "SystemSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mapserver/MapServer.h>
#include <string>
#include <system_error>

namespace gavrona::testsupport
{
/// A map server over a fresh temporary fixture folder, started at once on a free port of
/// 127.0.0.1; stopping the server and removing the folder with everything in it when it goes.
/// Link the test with gavrona_mapserver_lib.
class ScopedMapServer
{
public:
    /// Makes the folder under the temporary folder ($TMPDIR, else /tmp) and starts the server;
    /// check started().
    explicit ScopedMapServer(bool controlApi = false) : m_server(optionsFor(m_root, controlApi))
    {
        m_started = !m_root.empty() && m_server.start();
    }

    ~ScopedMapServer() { m_server.stop(); }

    ScopedMapServer(const ScopedMapServer&) = delete;
    ScopedMapServer& operator=(const ScopedMapServer&) = delete;

    /// True when the folder was made and the server answers.
    bool started() const { return m_started; }
    /// The fixture folder; empty when it could not be made.
    const std::filesystem::path& root() const { return m_root; }
    /// The server, for rules and the request log.
    MapServer& server() { return m_server; }
    /// "http://127.0.0.1:PORT"; empty when not started.
    std::string baseUrl() const { return m_server.baseUrl(); }
    /// The base URL followed by `path`, which should begin with "/".
    std::string url(const std::string& path) const { return m_server.url(path); }

    /// Writes a fixture file at `relativePath` under the root (folders made as needed), replacing
    /// one that is there; false when it cannot be written or the path leaves the root.
    bool writeFile(const std::string& relativePath, const std::string& contents) const
    {
        const std::filesystem::path relative(relativePath);
        if (m_root.empty() || relative.is_absolute())
            return false;
        for (const auto& part : relative)
        {
            if (part == "..")
                return false;
        }
        const auto file = m_root / relative;
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        return static_cast<bool>(stream.flush());
    }

private:
    static MapServer::Options optionsFor(const std::filesystem::path& root, bool controlApi)
    {
        MapServer::Options options;
        options.root = root;
        options.controlApi = controlApi;
        return options;
    }

    TemporaryFolder m_folder{"gavrona-mapserver"};
    const std::filesystem::path& m_root = m_folder.path();
    MapServer m_server;
    bool m_started = false;
};

} // namespace gavrona::testsupport
