#pragma once

#include "TestSupport.h"

#include <KoBase/PltxUnicodeString.h>
#include <KoScene/QZLayer3D.h>
#include <KoScene/QZLayer3DManager.h>
#include <Layers/VXLayer3D.h>
#include <boost/make_shared.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <system_error>
#include <zip.h>

namespace gavrona::layerstest
{
using testsupport::configue;
using testsupport::readText;
using testsupport::u;
using testsupport::writeText;

/// The bytes of a KMZ archive holding `kml` as its one entry; "" when the zip library fails.
inline std::string kmzBytes(const std::string& kml, const std::string& entryName = "doc.kml")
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
    zip_source_keep(buffer);
    zip_source_t* entry = zip_source_buffer(archive, kml.data(), kml.size(), 0);
    std::string bytes;
    if (entry && zip_file_add(archive, entryName.c_str(), entry, ZIP_FL_ENC_RAW) >= 0 &&
        zip_close(archive) == 0 && zip_source_open(buffer) == 0)
    {
        char block[4096];
        zip_int64_t read = 0;
        while ((read = zip_source_read(buffer, block, sizeof block)) > 0)
            bytes.append(block, static_cast<size_t>(read));
        zip_source_close(buffer);
    }
    else
    {
        zip_source_free(entry);
        zip_discard(archive);
    }
    zip_source_free(buffer);
    return bytes;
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

} // namespace gavrona::layerstest
