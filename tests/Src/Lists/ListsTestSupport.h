#pragma once

#include "MapServerFixture.h"
#include "ScriptNames.h"
#include "TemporaryCacheRoot.h"
#include "TestSupport.h"
#include "ZipArchives.h"

#include <KoToolkit/QZLogFile.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace gavrona::testsupport
{
/// A loopback map server publishing a login under "/rest/orvalon", and a fresh cache root.
class ListsFixture : public MapServerFixture
{
protected:
    void SetUp() override
    {
        MapServerFixture::SetUp();
        ASSERT_FALSE(m_cache.root().empty());
        ASSERT_TRUE(
            serve("login.xml", "<login><jsessionID>S1</jsessionID><random>7</random></login>"));
        ASSERT_TRUE(serve("login.post", "ok"));
        QZR::QZLogFile::GetInstance()->ClearRecords();
    }

    /// Writes a fixture file below the service address.
    bool serve(const std::string& path, const std::string& contents)
    {
        return writeFixture("rest/orvalon/" + path, contents);
    }
    /// Serves the scene document `xml` zipped as the scene `scene`.
    bool serveSceneArchive(const std::string& scene, const std::string& xml)
    {
        return writeZip(fixtureRoot() / "rest/orvalon/scenes" / (scene + ".scenezip"),
                        {{"scene.xml", xml}});
    }
    /// The service address of the server.
    std::string server() const { return baseUrl() + "/rest/orvalon"; }
    const std::filesystem::path& cacheRoot() const { return m_cache.root(); }

    /// How many log records carry the code.
    static std::size_t logCount(const std::string& code)
    {
        const auto records = QZR::QZLogFile::GetInstance()->GetRecords();
        return static_cast<std::size_t>(std::count_if(records.begin(),
                                                      records.end(),
                                                      [&](const QZR::QZLogFile::Record& r)
                                                      { return r.code == code; }));
    }
    /// True when a record's text holds `text`.
    static bool logged(const std::string& text)
    {
        for (const auto& record : QZR::QZLogFile::GetInstance()->GetRecords())
        {
            if (record.text.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

private:
    TemporaryCacheRoot m_cache;
};

} // namespace gavrona::testsupport
