#pragma once

#include "GlobalConstants.h"
#include "SceneFixture.h"
#include "ScopedMapServer.h"
#include "TemporaryCacheRoot.h"
#include "TestSupport.h"
#include "ZipArchives.h"

#include <KoBase/PltxUnicodeString.h>
#include <KoBase3D/QZMathEngine.h>
#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoRender/QZTerrainAccessor.h>
#include <KoRender/QZTerrainManager.h>
#include <KoScene/QZLayer3D.h>
#include <KoScene/QZLayer3DManager.h>
#include <KoScene/QZLayer3Ds.h>
#include <KoToolkit/QZLogFile.h>
#include <Scene/SceneDocumentSaves.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace gavrona::testsupport
{
/// One layer entry of a scene document; empty parts are left out.
struct LayerEntry
{
    std::string name;
    std::string data;
    std::string type;
    std::string alias;
    std::string caption;
    std::string dataType;

    std::string xml() const
    {
        std::string text = "<ovl:Layer>";
        const std::pair<const char*, const std::string*> parts[] = {
            {"ovl:LayerName", &name},
            {"ovl:dataName", &data},
            {"ovl:LayerType", &type},
            {"ovl:DataSourceAlias", &alias},
            {"ovl:LayerDataType", &dataType},
            {"ovl:Caption", &caption},
        };
        for (const auto& [tag, value] : parts)
        {
            if (!value->empty())
                text += std::string("<") + tag + ">" + *value + "</" + tag + ">";
        }
        return text + "</ovl:Layer>";
    }
};

/// One terrain entry of a scene document; an empty alias is left out.
inline std::string terrainEntry(const std::string& name,
                                const std::string& data,
                                const std::string& alias,
                                const std::string& caption)
{
    return "<ovl:Terrain><ovl:LayerName>" + name + "</ovl:LayerName><ovl:dataName>" + data +
           "</ovl:dataName>" +
           (alias.empty() ? "" : "<ovl:DataSourceAlias>" + alias + "</ovl:DataSourceAlias>") +
           "<ovl:Caption>" + caption + "</ovl:Caption></ovl:Terrain>";
}

/// A scene document named `name` with the layer and terrain entries.
inline std::string sceneDocument(const std::string& name,
                                 const std::vector<LayerEntry>& layers,
                                 const std::string& terrains = "")
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ovl:Scene><ovl:Name>" + name +
                       "</ovl:Name><ovl:Camera>c</ovl:Camera><ovl:Layers>";
    for (const LayerEntry& layer : layers)
        text += layer.xml();
    return text + "</ovl:Layers><ovl:Terrains>" + terrains + "</ovl:Terrains></ovl:Scene>";
}

/// Polls `done` every few milliseconds until it holds or `timeout` has passed.
inline bool waitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(10000))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

/// The scene fixture with a loopback map server publishing a plug-in version, a login and a
/// cache access key under "/rest/orvalon", and a fresh cache root with its "temp.xml".
class SceneOpenFixture : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        m_server = std::make_unique<ScopedMapServer>();
        ASSERT_TRUE(m_server->started());
        m_cache = std::make_unique<TemporaryCacheRoot>();
        ASSERT_FALSE(m_cache->root().empty());
        writeText(m_cache->root() / "Temp/temp.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GavronaTessaro4TForOrvalon>"
                  "<ovl:AppSettings/></GavronaTessaro4TForOrvalon>\n");
        g_strTempSettingsFile.Set(u((m_cache->root() / "Temp/temp.xml").string()));
        serveVersion("8.0.1");
        ASSERT_TRUE(serve("rest/orvalon/login.xml",
                          "<login><jsessionID>S1</jsessionID><random>7</random></login>"));
        ASSERT_TRUE(serve("rest/orvalon/login.post", "ok"));
        ASSERT_TRUE(serve("rest/orvalon/cacheaccesskey.xml",
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<string>K-1</string>"));
    }

    void TearDown() override
    {
        // The queue stops before the server and the cache it works on go.
        m_scene->shutdown();
        g_dictCacheAccessKeys.With([](auto& keys) { keys.RemoveAll(); });
        QZR::QZGeoSpatialDownloadRequest::ms_strJsessionIDs.RemoveAll();
        g_strTempSettingsFile.Set(PLTX::PltxUnicodeString());
        QZR::QZScene3D::SetFromXMLFails(false);
        QZR::QZLayer3DManager::SetCreateFails(false);
        QZR::QZTerrainAccessor::SetAccessKeyRefused(false);
        QZR::QZMathEngine::m_msSceneType = 0;
        m_cache.reset();
        m_server.reset();
        SceneFixture::TearDown();
    }

    bool serve(const std::string& path, const std::string& contents)
    {
        return m_server->writeFile(path, contents);
    }
    void serveVersion(const std::string& version)
    {
        ASSERT_TRUE(serve("Mondrel/Tessaro/for3D/pluginversion.xml",
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GavronaTessaro4TforOrvalon>"
                          "<ovl:Version>" +
                              version + "</ovl:Version></GavronaTessaro4TforOrvalon>"));
    }
    /// Publishes a scene document zipped, as servers of 7.1.2 and later do.
    void serveZippedScene(const std::string& scene, const std::string& document)
    {
        ASSERT_TRUE(writeZip(m_server->root() / ("rest/orvalon/scenes/" + scene + ".scenezip"),
                             {{"scene.xml", document}}));
    }
    /// Publishes the configuration of a data set.
    void serveConfigue(const std::string& data, const std::string& contents)
    {
        ASSERT_TRUE(serve("rest/orvalon/datas/" + data + "/config", contents));
    }

    std::string server() const { return m_server->baseUrl() + "/rest/orvalon"; }
    gavrona::MapServer& mapServer() { return m_server->server(); }
    /// The server's folder in the cache.
    std::filesystem::path serverCache() const
    {
        return m_cache->root() / ("127_0_0_1_" + std::to_string(m_server->server().port()));
    }
    /// The cached document of the scene, once the rewritten document an opening handed over is
    /// saved.
    std::filesystem::path cachedDocument(const std::string& scene) const
    {
        SceneDocumentSaves::Finish();
        return serverCache() / "Scenes" / (scene + ".xml");
    }

    bool open(const std::string& scene)
    {
        return Call(m_scene, "Open", {server(), scene}).convert_cast<bool>();
    }

    QZR::QZLayer3D* engineLayer(const std::string& name) const
    {
        return m_engineScene->GetLayer3Ds()->GetLayer(u(name));
    }
    /// The names of the engine scene's layers, index 0 first.
    std::vector<std::string> engineLayerNames() const
    {
        std::vector<std::string> names;
        QZR::QZLayer3Ds* layers = m_engineScene->GetLayer3Ds();
        for (int i = 0; i < layers->GetCount(); ++i)
            names.push_back(layers->GetLayerAt(i)->GetName().ToStd());
        return names;
    }
    /// The terrain accessor of that name; null when there is none.
    QZR::QZTerrainAccessor* engineTerrain(const std::string& name) const
    {
        QZR::QZTerrainManager* manager = m_engineScene->GetTerrainManager();
        for (int i = 0; i < manager->GetAccessorCount(); ++i)
        {
            if (manager->GetAccessorAt(i)->GetName().ToStd() == name)
                return manager->GetAccessorAt(i);
        }
        return nullptr;
    }
    /// True once the layer of that name has been opened on `path`.
    bool layerOpenedOn(const std::string& name, const std::filesystem::path& path) const
    {
        const QZR::QZLayer3D* layer = engineLayer(name);
        return layer && layer->IsOpened() && layer->GetDataPath().ToStd() == path.string();
    }
    bool terrainOpenedOn(const std::string& name, const std::filesystem::path& path) const
    {
        const QZR::QZTerrainAccessor* terrain = engineTerrain(name);
        return terrain && terrain->IsOpened() && terrain->GetDataPath().ToStd() == path.string();
    }

    /// The query strings with which the path was requested, in order.
    std::vector<std::string> queriesOf(const std::string& path)
    {
        std::vector<std::string> queries;
        for (const auto& request : mapServer().requests())
        {
            if (request.path == path)
                queries.push_back(request.query);
        }
        return queries;
    }

    /// True when the engine log kept a record whose text holds `text`.
    static bool logged(const std::string& text)
    {
        for (const auto& record : QZR::QZLogFile::GetInstance()->GetRecords())
        {
            if (record.text.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    std::unique_ptr<ScopedMapServer> m_server;
    std::unique_ptr<TemporaryCacheRoot> m_cache;
};
} // namespace gavrona::testsupport
