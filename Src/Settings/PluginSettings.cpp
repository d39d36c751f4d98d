#include "PluginSettings.h"

#include "Base/MessageLog.h"
#include "Disk/CacheBudget.h"
#include "GlobalConstants.h"

#include <KoStream/QZFile.h>
#include <KoToolkit/QZLocalFile.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZMarkup.h>
#include <KoToolkit/QZRegistry.h>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <set>
#include <shlobj.h>

using PLTX::PltxUnicodeString;
using QZR::QZFile;
using QZR::QZMarkup;

namespace
{
const PltxUnicodeString kRootElement(u"GavronaTessaro4TForOrvalon");
const PltxUnicodeString kDefaultCachePath(u"default");
const char* const kDefaultModelExtensions[] = {"3ds", "ggm", "zip"};
const char* const kDefaultImageExtensions[] = {"png", "jpg", "jpeg", "bmp", "tga"};

std::mutex g_settleMutex;
bool g_settled = false; // guarded by g_settleMutex
std::atomic<uint32_t> g_maxCacheSize{PluginSettings::DefaultMaxCacheSize};

// Appends the text unless the list holds it already.
void appendOnce(Guarded<PLTX::PltxList<PltxUnicodeString>>& list, const PltxUnicodeString& text)
{
    list.With(
        [&](PLTX::PltxList<PltxUnicodeString>& entries)
        {
            if (entries.IsEOF(entries.Find(text)))
                entries.AddTail(text);
        });
}

// Appends the defaults to an empty list.
template <std::size_t N>
void fillDefaults(Guarded<PLTX::PltxList<PltxUnicodeString>>& list,
                  const char* const (&defaults)[N])
{
    list.With(
        [&](PLTX::PltxList<PltxUnicodeString>& entries)
        {
            if (!entries.IsEmpty())
                return;
            for (const char* extension : defaults)
                entries.AddTail(PltxUnicodeString(extension));
        });
}

// Reads the children named childName of the element named listName at the child position's
// level into list. The markup is inside ovl:SupportedDataTypes.
void readExtensionList(QZMarkup& markup,
                       const PltxUnicodeString& listName,
                       const PltxUnicodeString& childName,
                       Guarded<PLTX::PltxList<PltxUnicodeString>>& list)
{
    markup.ResetChildPos();
    if (!markup.FindChildElem(listName))
        return;
    markup.IntoElem();
    while (markup.FindChildElem(childName))
        appendOnce(list, markup.GetChildData());
    markup.OutOfElem();
}

// The maximum cache size the text of ovl:MaxCacheSize gives: read as an unsigned decimal number,
// 0 meaning the default. A text that is not a whole number of at least 1 (nor "0") is logged
// with the number used instead: the default, or the whole megabytes before a fraction.
uint32_t readMaxCacheSize(const PltxUnicodeString& text)
{
    PltxUnicodeString digits = text;
    digits.Trim();
    bool plain = !digits.IsEmpty();
    for (int i = 0; plain && i < digits.GetLength(); ++i)
        plain = digits[i] >= u'0' && digits[i] <= u'9';
    const uint32_t read = text.ToUInt(10);
    const uint32_t used = read == 0 ? PluginSettings::DefaultMaxCacheSize : read;
    const PltxUnicodeString quoted =
        PltxUnicodeString(u"ovl:MaxCacheSize \"") + LoggablePageText(text) + u"\" ";
    const PltxUnicodeString usedText = PltxUnicodeString::From(static_cast<long long>(used));
    if (!plain)
        QZ_LOG(300,
               quoted + "is not a whole number of megabytes of at least 1; " + usedText +
                   " is used");
    else if (digits.ToLong(10) > static_cast<long long>(std::numeric_limits<uint32_t>::max()))
        QZ_LOG(300, quoted + "is more megabytes than can be counted; " + usedText + " is used");
    return read;
}

// Loads the settings file at `path` into `markup`. One that does not read leaves one record in
// the process for the file as it stands, the parser's, which says after the path what holds in
// its stead (`instead`); every element of the process reads it again, but tells of it no more.
bool loadSettingsFile(QZMarkup& markup, const PltxUnicodeString& path, const char* instead)
{
    static std::mutex mutex;
    static std::set<std::string> unreadable;
    std::string bytes;
    if (!QZR::QZLocalFile::Read(path, bytes))
        return false;
    const std::string known = path.ToStd() + '\n' + bytes;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (unreadable.count(known))
            return false;
    }
    if (markup.LoadBytes(std::move(bytes), path + " (not used: " + instead + ")"))
        return true;
    const std::lock_guard<std::mutex> lock(mutex);
    unreadable.insert(known);
    return false;
}

// Reads the cache folder and maximum cache size of "user.config" at path into the out values;
// values the file does not give stay as they are. A missing file is written with its defaults.
void readUserConfig(const PltxUnicodeString& path, PltxUnicodeString& cachePath, uint32_t& maxSize)
{
    if (!QZFile::IsExist(path))
    {
        PluginSettings::WriteDefaultUserConfig(path);
        return;
    }
    QZMarkup markup;
    if (!loadSettingsFile(markup,
                          path,
                          "the cache folder and the maximum cache size stay as they are, "
                          "by default the default folder and 2000 MB"))
        return;
    if (!markup.FindElem(kRootElement) || !markup.FindChildElem(u"ovl:UserSettings"))
        return;
    markup.IntoElem();
    if (markup.FindChildElem(u"ovl:CachePath"))
        cachePath = markup.GetChildData();
    markup.ResetChildPos();
    if (markup.FindChildElem(u"ovl:MaxCacheSize"))
        maxSize = readMaxCacheSize(markup.GetChildData());
    markup.OutOfElem();
}

// The default cache folder by the temporary folder: beside it when `beside` is true and its
// parent is not the root of the file system (as "/tmp" has), else below it.
PltxUnicodeString temporaryCacheFolder(bool beside)
{
    const PltxUnicodeString temporary = QZFile::GetTemporaryPath();
    if (beside && QZFile::GetAbsolutePath(temporary, u"../") != PltxUnicodeString(u"/"))
        return QZFile::GetAbsolutePath(temporary, g_strDefaultCacheFolder);
    // The default folder without its leading "../".
    return QZFile::GetAbsolutePath(temporary, g_strDefaultCacheFolder.Mid(3));
}

// Makes "Temp/temp.xml" under the cache root when missing; returns its path.
PltxUnicodeString prepareTempSettings(const PltxUnicodeString& cacheRoot)
{
    const PltxUnicodeString tempFolder = cacheRoot + g_strTempFolder;
    const PltxUnicodeString tempFile = tempFolder + g_strTempSettingsName;
    if (!QZFile::MkDir(tempFolder))
        QZ_LOG(400, PltxUnicodeString("cannot make the folder ") + tempFolder);
    // Download threads read and write the same file under this lock.
    std::lock_guard<std::mutex> lock(g_mutexTempSettingsFile);
    if (!QZFile::IsExist(tempFile))
    {
        QZMarkup markup;
        markup.SetEncoding(QZMarkup::EncodingUtf8);
        markup.AddElem(kRootElement);
        markup.AddChildElem(u"ovl:AppSettings");
        if (!markup.Save(tempFile))
            QZ_LOG(400, PltxUnicodeString("cannot write ") + tempFile);
    }
    return tempFile;
}
} // namespace

PltxUnicodeString PluginSettings::GetSettingsFolder()
{
    return QZFile::GetModulePath(u"KoBase");
}

PltxUnicodeString PluginSettings::GetConfigFolder()
{
    if (const char* folder = std::getenv("GAVRONA_CONFIG_DIR"); folder && *folder)
    {
        PltxUnicodeString path(folder);
        if (path.Right(1) != PltxUnicodeString(u"/"))
            path += u'/';
        return path;
    }
    return GetSettingsFolder() + "./config/";
}

PltxUnicodeString PluginSettings::GetUserConfigPath()
{
    return GetConfigFolder() + g_strUserConfigFile;
}

PltxUnicodeString PluginSettings::GetSysConfigPath()
{
    return GetConfigFolder() + g_strSysConfigFile;
}

void PluginSettings::SettleCacheRoot(int windowsMajorVersion)
{
    std::lock_guard<std::mutex> lock(g_settleMutex);
    if (!g_settled)
    {
        PltxUnicodeString configured = g_strCachePath.Get();
        uint32_t maxSize = g_maxCacheSize.load();
        readUserConfig(GetUserConfigPath(), configured, maxSize);

        const PltxUnicodeString root = ResolveCacheRoot(configured, windowsMajorVersion);
        if (!QZFile::MkDirEx(root))
            QZ_LOG(400, PltxUnicodeString("cannot make the cache folder ") + root);
        g_strCachePath.Set(root);
        g_maxCacheSize.store(maxSize == 0 ? DefaultMaxCacheSize : maxSize);
        CacheBudget::Configure(static_cast<uint64_t>(g_maxCacheSize.load()) * kBytesPerMegabyte,
                               GetConfigFolder());
        g_settled = true;
    }
    g_strTempSettingsFile.Set(prepareTempSettings(g_strCachePath.Get()));
}

bool PluginSettings::WriteDefaultUserConfig(const PltxUnicodeString& path)
{
    QZMarkup markup;
    markup.SetEncoding(QZMarkup::EncodingUtf8);
    markup.AddElem(kRootElement);
    markup.AddChildElem(u"ovl:UserSettings");
    markup.IntoElem();
    markup.AddChildElem(u"ovl:CachePath", kDefaultCachePath);
    markup.AddChildElem(u"ovl:MaxCacheSize",
                        PltxUnicodeString::From(static_cast<long long>(DefaultMaxCacheSize)));
    markup.OutOfElem();
    if (markup.Save(path))
        return true;
    QZ_LOG(400, PltxUnicodeString("cannot write ") + path);
    return false;
}

PltxUnicodeString PluginSettings::ResolveCacheRoot(const PltxUnicodeString& configured,
                                                   int windowsMajorVersion)
{
    PltxUnicodeString root = configured;
    root.Trim();
    if (root.IsEmpty() || root.CompareNoCase(kDefaultCachePath) == 0)
    {
        if (windowsMajorVersion < 6)
        {
            root = temporaryCacheFolder(true);
        }
        else
        {
            WCHAR folder[MAX_PATH] = {};
            if (SUCCEEDED(SHGetFolderPathW(
                    nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder)))
            {
                root = QZFile::GetAbsolutePath(PltxUnicodeString(folder) + "Low/temp/",
                                               g_strDefaultCacheFolder);
            }
            else
            {
                // No home: a relative folder would follow the process's current folder around,
                // and beside the temporary folder may well be the root of the file system.
                // A documented fallback, not a failure: a warning.
                QZ_LOG(300,
                       "no local application-data folder; the cache goes below the "
                       "temporary folder");
                root = temporaryCacheFolder(false);
            }
        }
        root.Trim();
    }
    // On Windows "Cache./" names the folder "Cache"; here the dot would stay in the name.
    if (!root.IsEmpty() && root.Right(1) != PltxUnicodeString(u"/") &&
        root.Right(1) != PltxUnicodeString(u"\\"))
        root += u'/';
    return root + "./";
}

void PluginSettings::LoadSupportedDataTypes(const PltxUnicodeString& path)
{
    if (!QZFile::IsExist(path))
    {
        fillDefaults(g_listModelExtensions, kDefaultModelExtensions);
        fillDefaults(g_listImageExtensions, kDefaultImageExtensions);
        WriteSupportedDataTypes(path);
        return;
    }
    QZMarkup markup;
    if (!loadSettingsFile(
            markup, path, "the model and picture extensions stay as they are, none at first"))
        return;
    if (!markup.FindElem(kRootElement) || !markup.FindChildElem(u"ovl:AppSettings"))
        return;
    markup.IntoElem();
    if (!markup.FindChildElem(u"ovl:SupportedDataTypes"))
        return;
    markup.IntoElem();
    readExtensionList(markup, u"ovl:ModelData", u"ovl:Model", g_listModelExtensions);
    readExtensionList(markup, u"ovl:ImageData", u"ovl:Image", g_listImageExtensions);
}

bool PluginSettings::WriteSupportedDataTypes(const PltxUnicodeString& path)
{
    const PLTX::PltxList<PltxUnicodeString> models = g_listModelExtensions.Get();
    const PLTX::PltxList<PltxUnicodeString> images = g_listImageExtensions.Get();
    QZMarkup markup;
    markup.SetEncoding(QZMarkup::EncodingUtf8);
    markup.AddElem(kRootElement);
    markup.AddChildElem(u"ovl:AppSettings");
    markup.IntoElem();
    markup.AddChildElem(u"ovl:SupportedDataTypes");
    markup.IntoElem();
    markup.AddChildElem(u"ovl:ModelData");
    markup.IntoElem();
    for (const PltxUnicodeString& model : models.List())
        markup.AddChildElem(u"ovl:Model", model);
    markup.OutOfElem();
    markup.AddChildElem(u"ovl:ImageData");
    markup.IntoElem();
    for (const PltxUnicodeString& image : images.List())
        markup.AddChildElem(u"ovl:Image", image);
    markup.OutOfElem();
    markup.OutOfElem();
    markup.OutOfElem();
    if (markup.Save(path))
        return true;
    QZ_LOG(400, PltxUnicodeString("cannot write ") + path);
    return false;
}

uint32_t PluginSettings::GetMaxCacheSize()
{
    return g_maxCacheSize.load();
}

bool PluginSettings::SaveSceneAntialiasValue(int value)
{
    if (value > 0 && value < 16)
        QZR::QZRegistry::Root()->SetAt(u"SceneAntialiasValue", PltxUnicodeString::From(value, 10));
    return QZR::QZRegistry::Save();
}

bool PluginSettings::SaveSceneAntialias(bool antialias)
{
    QZR::QZRegistry::Root()->SetAt(u"IsSceneAntialias",
                                   PltxUnicodeString(antialias ? u"true" : u"false"));
    return QZR::QZRegistry::Save();
}

void PluginSettings::Reset()
{
    std::lock_guard<std::mutex> lock(g_settleMutex);
    g_settled = false;
    g_strCachePath.Set(kDefaultCachePath);
    g_strTempSettingsFile.Set(PltxUnicodeString());
    g_listModelExtensions.Set(PLTX::PltxList<PltxUnicodeString>());
    g_listImageExtensions.Set(PLTX::PltxList<PltxUnicodeString>());
    g_maxCacheSize.store(DefaultMaxCacheSize);
    CacheBudget::Configure(CacheBudget::kDefaultLimitBytes, PltxUnicodeString());
}
