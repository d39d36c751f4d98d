#pragma once

#include "ScopedMapServer.h"

#include <gtest/gtest.h>
#include <string>

namespace gavrona::testsupport
{
/// A GoogleTest fixture with one loopback map server over a temporary fixture folder per test;
/// the server is stopped and the folder removed after the test. Link the test with
/// gavrona_mapserver_lib.
///
///     class SceneOpenTest : public gavrona::testsupport::MapServerFixture {};
///     TEST_F(SceneOpenTest, OpensScene)
///     {
///         ASSERT_TRUE(writeFixture("Mondrel/Tessaro/for3D/pluginversion.xml", versionXml));
///         ... open url("/...") ...
///         EXPECT_EQ(1u, mapServer().requestCount("/Mondrel/Tessaro/for3D/pluginversion.xml"));
///     }
class MapServerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_mapServer.started()) << m_mapServer.server().lastError();
    }

    /// The server, for rules and the request log.
    MapServer& mapServer() { return m_mapServer.server(); }
    /// The fixture folder served.
    const std::filesystem::path& fixtureRoot() const { return m_mapServer.root(); }
    /// "http://127.0.0.1:PORT" without a trailing "/".
    std::string baseUrl() const { return m_mapServer.baseUrl(); }
    /// The base URL followed by `path`, which should begin with "/".
    std::string url(const std::string& path) const { return m_mapServer.url(path); }
    /// Writes a fixture file under the root; see ScopedMapServer::writeFile.
    bool writeFixture(const std::string& relativePath, const std::string& contents) const
    {
        return m_mapServer.writeFile(relativePath, contents);
    }

private:
    ScopedMapServer m_mapServer;
};

} // namespace gavrona::testsupport
