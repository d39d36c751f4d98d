#pragma once

#include "GlobalConstants.h"
#include "SystemSupport.h"

#include <Base/PageOrigin.h>
#include <Disk/CacheBudget.h>
#include <KoBase/PltxList.h>
#include <KoBase/PltxUnicodeString.h>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>

namespace gavrona::testsupport
{
/// A fresh cache root under the temporary folder with the given supported extensions, set as
/// the plug-in's settings for the object's life; the settings are restored and the folder with
/// everything in it removed when it goes. For tests linked with the plug-in library.
class TemporaryCacheRoot
{
public:
    explicit TemporaryCacheRoot(
        std::initializer_list<const char*> models = {"3ds", "ggm", "zip"},
        std::initializer_list<const char*> images = {"png", "jpg", "jpeg", "bmp", "tga"})
        : m_savedRoot(g_strCachePath.Get()), m_savedModels(g_listModelExtensions.Get()),
          m_savedImages(g_listImageExtensions.Get())
    {
        g_strCachePath.Set(PLTX::PltxUnicodeString((m_root.string() + "/").c_str()));
        g_listModelExtensions.Set(list(models));
        g_listImageExtensions.Set(list(images));
    }

    ~TemporaryCacheRoot()
    {
        g_strCachePath.Set(m_savedRoot);
        g_listModelExtensions.Set(m_savedModels);
        g_listImageExtensions.Set(m_savedImages);
    }

    TemporaryCacheRoot(const TemporaryCacheRoot&) = delete;
    TemporaryCacheRoot& operator=(const TemporaryCacheRoot&) = delete;

    /// The cache root; empty when it could not be made.
    const std::filesystem::path& root() const { return m_root; }
    /// The file below it in which the cache records its downloads: no download.
    std::filesystem::path recordFile() const { return m_root / "Temp" / "cache-record.db"; }
    /// True for the cache's own bookkeeping below it, no download: the record, its journal and
    /// the ledger of its landings.
    bool isBookkeeping(const std::filesystem::path& file) const
    {
        const std::string name = file.filename().string();
        return file.parent_path() == m_root / "Temp" &&
               (name.rfind("cache-record.db", 0) == 0 || name.rfind("cache-ledger", 0) == 0);
    }
    /// The folder of fetched resources below it.
    std::filesystem::path downloads() const { return m_root / "resource" / "downloads"; }
    /// The folder below it of the files the pages of the origin write and name for reading.
    std::filesystem::path pageFolder(const PageOrigin& origin = PageOrigin::Local()) const
    {
        return m_root / "exports" / origin.GetFolderName().ToStd();
    }

private:
    static PLTX::PltxList<PLTX::PltxUnicodeString> list(std::initializer_list<const char*> names)
    {
        PLTX::PltxList<PLTX::PltxUnicodeString> result;
        for (const char* name : names)
            result.AddTail(PLTX::PltxUnicodeString(name));
        return result;
    }

    PLTX::PltxUnicodeString m_savedRoot;
    PLTX::PltxList<PLTX::PltxUnicodeString> m_savedModels;
    PLTX::PltxList<PLTX::PltxUnicodeString> m_savedImages;
    // The root is a folder of its own inside a fresh folder, so that what lands beside the root
    // came from the test using it and not from tests running at the same time.
    TemporaryFolder m_folder{"gavrona-cache"};
    const std::filesystem::path m_root = makeRoot(m_folder.path());

    static std::filesystem::path makeRoot(const std::filesystem::path& folder)
    {
        if (folder.empty())
            return {};
        std::error_code error;
        std::filesystem::create_directory(folder / "root", error);
        return error ? std::filesystem::path() : folder / "root";
    }
};

/// The cache's bound set to `bytes` for the object's life; the default bound when it goes.
class ScopedCacheBound
{
public:
    explicit ScopedCacheBound(uint64_t bytes)
    {
        CacheBudget::Configure(bytes, PLTX::PltxUnicodeString());
    }
    ~ScopedCacheBound()
    {
        CacheBudget::Configure(CacheBudget::kDefaultLimitBytes, PLTX::PltxUnicodeString());
    }
    ScopedCacheBound(const ScopedCacheBound&) = delete;
    ScopedCacheBound& operator=(const ScopedCacheBound&) = delete;
};

} // namespace gavrona::testsupport
