#pragma once

// What the benchmarks that run the product against the loopback map server share: temporary
// folders, the environment the product reads, the files every service publishes, and a viewer
// (an engine scene with the page's scene object over it).
#include "BenchCurl.h"
#include "BenchScene.h"
#include "GlobalConstants.h"
#include "ScopedMapServer.h"
#include "TestSupport.h"

#include <KoScene/QZLayer3Ds.h>
#include <KoScene/QZScene3D.h>
#include <Scene/VXScene.h>
#include <boost/make_shared.hpp>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace gavrona::bench
{
namespace fs = std::filesystem;
using gavrona::testsupport::u;
using gavrona::testsupport::writeText;

/// A new empty folder in the temporary folder; the program stops when it cannot be made.
inline fs::path makeTemporaryFolder()
{
    fs::path folder = gavrona::testsupport::makeTempFolder("gavrona-bench");
    if (folder.empty())
        std::abort();
    return folder;
}

/// Makes "home", "tmp" and "cache" in `top` and points the product's home, temporary folder and
/// log file into it.
inline void useFoldersBelow(const fs::path& top)
{
    for (const char* folder : {"home", "tmp", "cache"})
        fs::create_directories(top / folder);
    ::setenv("HOME", (top / "home").c_str(), 1);
    ::setenv("TMPDIR", (top / "tmp").c_str(), 1);
    ::setenv("GAVRONA_LOG_FILE", (top / "gavrona.log").c_str(), 1);
}

/// Publishes below a map server's root what every opening asks first: the plug-in version
/// (8.0.1), the login and the cache access key.
inline void publishServiceBasics(const fs::path& root)
{
    writeText(root / "Mondrel/Tessaro/for3D/pluginversion.xml",
              "<GavronaTessaro4TforOrvalon><ovl:Version>8.0.1</ovl:Version>"
              "</GavronaTessaro4TforOrvalon>");
    writeText(root / "rest/orvalon/login.xml",
              "<login><jsessionID>S</jsessionID><random>7</random></login>");
    writeText(root / "rest/orvalon/login.post", "ok");
    writeText(root / "rest/orvalon/cacheaccesskey.xml", "<string>K</string>");
}

/// The folders below `root`, relative to it, each listed after its parent.
inline std::vector<fs::path> listFolders(const fs::path& root)
{
    std::vector<fs::path> folders;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error))
    {
        if (it->is_directory(error))
            folders.push_back(it->path().lexically_relative(root));
    }
    return folders;
}

/// Removes `root` with everything in it, the entries of one depth on several threads at once:
/// removing folders one by one is slow on some file systems, side by side it is not.
inline void removeTree(const fs::path& root)
{
    std::vector<std::vector<fs::path>> byDepth;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error))
    {
        const auto depth = static_cast<size_t>(it.depth());
        if (byDepth.size() <= depth)
            byDepth.resize(depth + 1);
        byDepth[depth].push_back(it->path());
    }
    constexpr size_t kRemovers = 8;
    for (auto level = byDepth.rbegin(); level != byDepth.rend(); ++level)
    {
        const std::vector<fs::path>& entries = *level;
        std::vector<std::thread> removers;
        for (size_t first = 0; first < kRemovers && first < entries.size(); ++first)
        {
            removers.emplace_back(
                [&entries, first]
                {
                    std::error_code ignored;
                    for (size_t i = first; i < entries.size(); i += kRemovers)
                        fs::remove(entries[i], ignored);
                });
        }
        for (std::thread& remover : removers)
            remover.join();
    }
    fs::remove_all(root, error);
}

/// The plug-in's cache root and settings file, set before an engine scene starts.
struct CacheSettings
{
    CacheSettings(const fs::path& cacheRoot, const fs::path& settingsFile)
    {
        writeText(settingsFile,
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GavronaTessaro4TForOrvalon>"
                  "<ovl:AppSettings/></GavronaTessaro4TForOrvalon>\n");
        g_strCachePath.Set(u(cacheRoot.string() + "/"));
        g_strTempSettingsFile.Set(u(settingsFile.string()));
    }
};

/// An engine scene with the page's scene object over it, caching under `cacheRoot`.
struct Viewer : private CacheSettings, BenchScene
{
    Viewer(const fs::path& cacheRoot, const fs::path& settingsFile)
        : CacheSettings(cacheRoot, settingsFile)
    {
    }

    /// Opens the scene with that configuration download type; true when it opened with all its
    /// layers.
    bool open(const std::string& service, const std::string& name, int downType, int layers)
    {
        scene->SetConfigueDownType(downType);
        return scene->Open(service, name) && engine->GetLayer3Ds()->GetCount() == layers;
    }
};

/// Home, temporary folder and cache root in one new temporary folder, a loopback map server
/// publishing what every opening asks first and what `publish` writes below its root, and a
/// viewer over the cache root; all removed again at the end.
struct ServedWorld
{
    explicit ServedWorld(const std::function<void(const fs::path& root)>& publish)
        : top(makeTemporaryFolder())
    {
        useFoldersBelow(top);
        server = std::make_unique<gavrona::testsupport::ScopedMapServer>();
        if (!server->started())
            std::abort();
        publishServiceBasics(server->root());
        publish(server->root());
        viewer = std::make_unique<Viewer>(top / "cache", top / "cache/Temp/temp.xml");
    }

    ~ServedWorld()
    {
        viewer.reset();
        removeTree(server->root());
        server.reset();
        removeTree(top);
    }

    ServedWorld(const ServedWorld&) = delete;
    ServedWorld& operator=(const ServedWorld&) = delete;

    /// The address of the map server's service.
    std::string service() const { return server->baseUrl() + "/rest/orvalon"; }

    fs::path top;
    std::unique_ptr<gavrona::testsupport::ScopedMapServer> server;
    std::unique_ptr<Viewer> viewer;
};
} // namespace gavrona::bench
