#pragma once

#include "TestSupport.h"
#include "ZipArchives.h"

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

} // namespace gavrona::layerstest
