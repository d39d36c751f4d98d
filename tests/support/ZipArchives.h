#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>
#include <zip.h>

// Zip archives built by tests and benchmarks, on disk or in memory.
namespace gavrona::testsupport
{
/// The entries of an archive, (name, content) in order.
using ZipEntries = std::vector<std::pair<std::string, std::string>>;

namespace zipdetail
{
/// Adds the entries to the open archive in order; false when one cannot be added.
inline bool addEntries(zip_t* archive, const ZipEntries& entries)
{
    for (const auto& [name, content] : entries)
    {
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_GUESS) < 0)
        {
            zip_source_free(source);
            return false;
        }
    }
    return true;
}
} // namespace zipdetail

/// Writes a zip archive with the entries in order, making its folder first; false when it cannot.
inline bool writeZip(const std::filesystem::path& path, const ZipEntries& entries)
{
    std::error_code folderError;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), folderError);
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    if (zipdetail::addEntries(archive, entries) && zip_close(archive) == 0)
        return true;
    zip_discard(archive);
    return false;
}

/// The bytes of a zip archive with the entries in order; "" when the zip library fails.
inline std::string zipBytes(const ZipEntries& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive)
    {
        zip_source_free(buffer);
        return std::string();
    }
    // The buffer outlives the archive, which would otherwise free it on closing.
    zip_source_keep(buffer);
    std::string bytes;
    if (zipdetail::addEntries(archive, entries) && zip_close(archive) == 0)
    {
        if (zip_source_open(buffer) == 0)
        {
            char block[4096];
            zip_int64_t read = 0;
            while ((read = zip_source_read(buffer, block, sizeof block)) > 0)
                bytes.append(block, static_cast<size_t>(read));
            if (read < 0)
                bytes.clear();
            zip_source_close(buffer);
        }
    }
    else
    {
        zip_discard(archive);
    }
    zip_source_free(buffer);
    return bytes;
}

} // namespace gavrona::testsupport
