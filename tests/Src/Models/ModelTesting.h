#pragma once

#include "MapServerFixture.h"
#include "ScriptNames.h"
#include "TemporaryCacheRoot.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <zip.h>

namespace gavrona::testsupport
{
/// The folder of the real test models.
inline std::filesystem::path TestModelsDir()
{
    return GAVRONA_TEST_MODELS_DIR;
}

/// The bytes of a file; "" when it cannot be read.
inline std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Writes a zip archive holding one entry; false when it cannot.
inline bool
WriteZip(const std::filesystem::path& path, const std::string& entry, const std::string& content)
{
    std::filesystem::create_directories(path.parent_path());
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    if (!source || zip_file_add(archive, entry.c_str(), source, ZIP_FL_ENC_GUESS) < 0)
    {
        zip_source_free(source);
        zip_discard(archive);
        return false;
    }
    return zip_close(archive) == 0;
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
        EXPECT_TRUE(WriteZip(fixtureRoot() / "models" / zipName, entry, content));
        return url("/models/" + zipName);
    }

    TemporaryCacheRoot m_cache{{"3ds", "ggm", "obj", "dae", "glb", "osgb", "zip"}};
};

} // namespace gavrona::testsupport
