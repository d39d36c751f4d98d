#pragma once

#include "GlobalConstants.h"
#include "MapServerFixture.h"
#include "TestSupport.h"

#include <KoBase/PltxUnicodeString.h>
#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoToolkit/QZLogFile.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace gavrona::servicestest
{
using testsupport::readText;
using testsupport::ScopedEnv;
using testsupport::u;
using testsupport::writeText;

/// Every file below a folder, as paths relative to it, sorted.
inline std::vector<std::string> filesBelow(const std::filesystem::path& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator();
         it.increment(error))
    {
        files.push_back(std::filesystem::relative(it->path(), folder).generic_string() +
                        (it->is_directory() ? "/" : ""));
    }
    std::sort(files.begin(), files.end());
    return files;
}

/// A temporary folder per test holding the cache root (settled as start-up settles it, with
/// "Temp/temp.xml"), the home folder, the temporary folder, the config folder ("config") and the
/// settings store; the process-wide cache state is put back afterwards.
class CacheRootFixture
{
public:
    CacheRootFixture()
        : m_home("HOME", (m_top / "home").string()), m_tmp("TMPDIR", (m_top / "tmp").string()),
          m_registry("GAVRONA_REGISTRY_FILE", (m_top / "home/registry.xml").string()),
          m_config("GAVRONA_CONFIG_DIR", (m_top / "config").string())
    {
        std::filesystem::create_directories(m_top / "home");
        std::filesystem::create_directories(m_top / "tmp");
        std::filesystem::create_directories(m_top / "Cache/Temp");
        writeText(m_top / "Cache/Temp/temp.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<GavronaTessaro4TForOrvalon><ovl:AppSettings/></GavronaTessaro4TForOrvalon>\n");
        g_strCachePath.Set(u(m_top.string() + "/Cache/./"));
        g_strTempSettingsFile.Set(u(m_top.string() + "/Cache/./" + "/Temp/temp.xml"));
        QZR::QZLogFile::GetInstance()->ClearRecords();
    }

    ~CacheRootFixture()
    {
        g_strCachePath.Set(PLTX::PltxUnicodeString(u"default"));
        g_strTempSettingsFile.Set(PLTX::PltxUnicodeString());
        g_dictCacheAccessKeys.With([](auto& dict) { dict.RemoveAll(); });
        QZR::QZGeoSpatialDownloadRequest::ms_strJsessionIDs.RemoveAll();
    }

    CacheRootFixture(const CacheRootFixture&) = delete;
    CacheRootFixture& operator=(const CacheRootFixture&) = delete;

    /// The folder holding everything of the test.
    const std::filesystem::path& top() const { return m_top; }
    /// The cache folder (the root without its "./").
    std::filesystem::path cache() const { return m_top / "Cache"; }
    /// The cache root as the plug-in holds it, ending in "./".
    std::string root() const { return m_top.string() + "/Cache/./"; }
    /// The cache root as the paths built below it are written: without its "./".
    std::string built() const { return m_top.string() + "/Cache/"; }
    /// The temporary folder ($TMPDIR).
    std::filesystem::path tmp() const { return m_top / "tmp"; }
    std::filesystem::path tempXml() const { return m_top / "Cache/Temp/temp.xml"; }

    /// True when no record of the engine log, and no line of its files, holds any of `secrets`.
    static ::testing::AssertionResult logHoldsNone(const std::vector<std::string>& secrets)
    {
        const std::string file = readText(QZR::QZLogFile::GetPreviousLogFilePath()) +
                                 readText(QZR::QZLogFile::GetLogFilePath());
        for (const auto& record : QZR::QZLogFile::GetInstance()->GetRecords())
        {
            for (const std::string& secret : secrets)
            {
                if (record.text.find(secret) != std::string::npos ||
                    record.code.find(secret) != std::string::npos)
                    return ::testing::AssertionFailure() << "logged: " << record.text;
            }
        }
        for (const std::string& secret : secrets)
        {
            if (file.find(secret) != std::string::npos)
                return ::testing::AssertionFailure() << "in the log file: " << secret;
        }
        return ::testing::AssertionSuccess();
    }

    /// True when the engine log kept a record with this code (or plain text) at `level`.
    static bool logged(const std::string& code, int level)
    {
        for (const auto& record : QZR::QZLogFile::GetInstance()->GetRecords())
        {
            if (record.level == level && (record.code == code || record.text == code))
                return true;
        }
        return false;
    }

private:
    testsupport::TemporaryFolder m_folder{"gavrona-services"};
    const std::filesystem::path& m_top = m_folder.path();
    ScopedEnv m_home;
    ScopedEnv m_tmp;
    ScopedEnv m_registry;
    ScopedEnv m_config;
};

} // namespace gavrona::servicestest
