#pragma once

#include "EngineSceneHost.h"
#include "PluginTestEnvironment.h"
#include "ScopedMapServer.h"
#include "TemporaryCacheRoot.h"
#include "TestSupport.h"
#include "ZipArchives.h"

#include <GlobalConstants.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoScene/QZLayer3D.h>
#include <KoScene/QZLayer3DManager.h>
#include <KoScene/QZScene3D.h>
#include <Layers/VXLayer3D.h>
#include <Services/VXSupportTools.h>
#include <boost/make_shared.hpp>
#include <cstdlib>
#include <filesystem>
#include <firebreath/PluginWindowWin.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>

namespace gavrona::layerstest
{
using testsupport::configue;
using testsupport::readText;
using testsupport::u;
using testsupport::writeText;

/// The bytes of a KMZ archive holding `kml` as its one entry; "" when the zip library fails.
inline std::string kmzBytes(const std::string& kml, const std::string& entryName = "doc.kml")
{
    return testsupport::zipBytes({{entryName, kml}});
}

/// A temporary folder for the files engine layers open, removed with everything in it.
class ScratchFolder
{
public:
    std::filesystem::path path(const std::string& name) const { return m_folder / name; }

    /// A new engine layer of the kind, opened on a file of that name with the text (unopened
    /// for an empty name), owned by the caller.
    QZR::QZLayer3D* openLayer(int kind, const std::string& name = "", const std::string& text = "")
    {
        QZR::QZLayer3D* layer = QZR::QZLayer3DManager::CreateLayer3D(kind);
        if (layer && !name.empty())
        {
            writeText(path(name), text);
            EXPECT_TRUE(layer->Open(u(path(name).string()), u("key"))) << name;
        }
        return layer;
    }

    /// A wrapper owning a new layer of the kind, as openLayer makes it.
    boost::shared_ptr<VXLayer3D>
    wrap(int kind, const std::string& name = "", const std::string& text = "")
    {
        auto wrapper = boost::make_shared<VXLayer3D>();
        wrapper->SetQZLayer3D(openLayer(kind, name, text));
        return wrapper;
    }

private:
    testsupport::TemporaryFolder m_folder{"gavrona-layers"};
};

/// One engine scene, one temporary cache root and one loopback map server that holds the session
/// "s1" and serves the cache access key "KEY1".
class ServedSceneFixture : public testsupport::PluginTestEnvironment
{
protected:
    void SetUp() override
    {
        PluginTestEnvironment::SetUp();
        ASSERT_TRUE(m_server.started()) << m_server.server().lastError();
        m_cache = std::make_unique<testsupport::TemporaryCacheRoot>();
        m_scene = std::make_unique<QZR::QZScene3D>(m_window.getHWND());
        m_sceneHost = testsupport::EngineSceneHost::Over(m_scene.get());
        QZR::QZGeoSpatialDownloadRequest::ms_strJsessionIDs.SetAt(u(server()), u("s1"));
        ASSERT_TRUE(serve("rest/orvalon/cacheaccesskey.xml", "<string>KEY1</string>"));
    }

    void TearDown() override
    {
        m_sceneHost.reset();
        m_scene.reset();
        QZR::QZGeoSpatialDownloadRequest::ms_strJsessionIDs.RemoveAll();
        g_dictCacheAccessKeys.With([](auto& keys) { keys.RemoveAll(); });
        m_cache.reset();
        PluginTestEnvironment::TearDown();
    }

    /// The service address of the server.
    std::string server() const { return m_server.baseUrl() + "/rest/orvalon"; }
    /// Writes a file below the server's root; false when it cannot.
    bool serve(const std::string& path, const std::string& text)
    {
        return m_server.writeFile(path, text);
    }
    /// The cache folder of the server at `address`.
    std::filesystem::path serverFolder(const std::string& address) const
    {
        return m_cache->root() / VXSupportTools::ServiceURLToFolderName(u(address)).ToStd();
    }

    testsupport::ScopedMapServer m_server;
    std::unique_ptr<testsupport::TemporaryCacheRoot> m_cache;
    FB::PluginWindowWin m_window{100, 100};
    std::unique_ptr<QZR::QZScene3D> m_scene;
    /// Gives the parts under test the engine scene, as the page's scene object does.
    boost::shared_ptr<testsupport::EngineSceneHost> m_sceneHost;
};

} // namespace gavrona::layerstest
