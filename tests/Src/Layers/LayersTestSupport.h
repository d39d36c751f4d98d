#pragma once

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
/// UTF-8 text as an engine string.
inline PLTX::PltxUnicodeString u(const std::string& text)
{
    PLTX::PltxUnicodeString result;
    result.FromStd(text);
    return result;
}

inline std::string readText(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

inline void writeText(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

/// A cache configuration with the given children of its root.
inline std::string configue(const std::string& children, const std::string& root = "GavronaCache")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + ">" + children + "</" + root +
           ">\n";
}

/// A temporary folder for the files engine layers open, removed with everything in it.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        std::error_code error;
        std::string pattern =
            (std::filesystem::temp_directory_path(error) / "gavrona-layers-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            m_root = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_root, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path path(const std::string& name) const { return m_root / name; }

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
    std::filesystem::path m_root;
};

} // namespace gavrona::layerstest
