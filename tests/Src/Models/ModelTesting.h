#pragma once

#include "MapServerFixture.h"
#include "ScriptNames.h"
#include "TemporaryCacheRoot.h"
#include "TestSupport.h"
#include "ZipArchives.h"

#include <filesystem>
#include <string>

namespace gavrona::testsupport
{
/// The folder of the real test models.
inline std::filesystem::path TestModelsDir()
{
    return GAVRONA_TEST_MODELS_DIR;
}

/// The bytes of a file, as readText reads them; "" when it cannot be read.
inline std::string FileBytes(const std::filesystem::path& path)
{
    return readText(path);
}

/// A map server serving zipped models to a temporary cache root that knows the model types.
class ModelServerFixture : public MapServerFixture
{
protected:
    /// Serves `content` as the only entry `entry` of the archive "/models/<zipName>" and gives
    /// its address.
    std::string
    ServeZipped(const std::string& zipName, const std::string& entry, const std::string& content)
    {
        EXPECT_TRUE(writeZip(fixtureRoot() / "models" / zipName, {{entry, content}}));
        return url("/models/" + zipName);
    }

    TemporaryCacheRoot m_cache{{"3ds", "ggm", "obj", "dae", "gltf", "glb", "osgb", "zip"}};
};

} // namespace gavrona::testsupport
