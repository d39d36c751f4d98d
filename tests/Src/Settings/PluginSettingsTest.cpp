/*
 * Tests PluginSettings as a plug-in start-up sees it. It checks where the cache root lands given
 * ovl:CachePath, the Windows version and the environment, and how ovl:MaxCacheSize is read and
 * warned about. It also covers which config files a first run writes, how the sys.config extension
 * lists and temp.xml are made and kept, and how the antialias properties of VXSceneControl reach
 * the registry store. Some cases run a full start-up by attaching a VXSceneControl to a window and
 * shutting it down; others call PluginSettings directly. PluginSettings::Reset is called between
 * cases so that state settled earlier in the process does not carry over.
 */
#include "PluginTestEnvironment.h"

#include <Control/VXSceneControl.h>
#include <GlobalConstants.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZMarkup.h>
#include <KoToolkit/QZRegistry.h>
#include <Settings/PluginSettings.h>
#include <boost/make_shared.hpp>
#include <firebreath/PluginWindowWin.h>
#include <functional>

namespace
{
using gavrona::testsupport::PluginTestEnvironment;

class PluginSettingsTest : public PluginTestEnvironment
{
protected:
    // Either argument may be empty to leave that element out of ovl:UserSettings.
    void WriteUserConfig(const std::string& cachePathElement, const std::string& maxSizeElement)
    {
        WriteFile(Path("config/user.config"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GavronaTessaro4TForOrvalon>"
                  "<ovl:UserSettings>" +
                      cachePathElement + maxSizeElement +
                      "</ovl:UserSettings></GavronaTessaro4TForOrvalon>");
    }

    // Takes a copy through Get(), so the loop runs over the copy rather than the guarded list.
    static std::vector<std::string>
    Entries(const Guarded<PLTX::PltxList<PLTX::PltxUnicodeString>>& list)
    {
        std::vector<std::string> entries;
        const PLTX::PltxList<PLTX::PltxUnicodeString> copy = list.Get();
        for (const auto& entry : copy.List())
            entries.push_back(entry.ToStd());
        return entries;
    }

    // Texts of the children named child of the element path (names separated by "/").
    static std::vector<std::string> ChildTexts(const std::filesystem::path& file,
                                               const std::vector<std::string>& path,
                                               const std::string& child)
    {
        QZR::QZMarkup markup;
        // EXPECT is used rather than ASSERT because ASSERT cannot be used in a function that
        // returns a value; a missing element fails the test, but the walk goes on.
        EXPECT_TRUE(markup.Load(file.string().c_str()));
        EXPECT_TRUE(markup.FindElem(path.front().c_str()));
        for (std::size_t i = 1; i < path.size(); ++i)
        {
            EXPECT_TRUE(markup.FindChildElem(path[i].c_str())) << path[i];
            markup.IntoElem();
        }
        std::vector<std::string> texts;
        // Each FindChildElem call moves on to the next matching child, so the loop collects all of
        // them in order.
        while (markup.FindChildElem(child.c_str()))
            texts.push_back(markup.GetChildData().ToStd());
        return texts;
    }

    // The extension lists a first run writes to sys.config, in that order.
    const std::vector<std::string> m_defaultModels = {"3ds", "ggm", "zip"};
    const std::vector<std::string> m_defaultImages = {"png", "jpg", "jpeg", "bmp", "tga"};
};

TEST_F(PluginSettingsTest, CacheRootFollowsTheUserSettingAndTheWindowsVersion)
{
    const std::string appData = Path("data/AppData/LocalLow/Gavrona/Cache/").string();
    const std::string temporary = Path("Gavrona/Cache/").string();
    const std::string belowTemporary = Path("tmp/Gavrona/Cache/").string();
    // Every expected root ends in "./". "default" in any case, an empty text or blank padding
    // picks the application-data folder from version 6 on, and the temporary folder before 6. A
    // failed folder lookup goes below tmp. A user path is trimmed and gains "/" before "./" if it
    // has none.
    struct Case
    {
        const char* name;
        std::string cachePath; // the text of ovl:CachePath
        const char* windowsVersion;
        bool removeAppData;
        bool folderFails;
        std::string expected;
    } cases[] = {
        {"default", "default", "6.1", false, false, appData + "./"},
        {"DEFAULT", "DEFAULT", "6.1", false, false, appData + "./"},
        {"empty", "", "6.1", false, false, appData + "./"},
        {"blanks around default", "  default\t", "10.0", false, false, appData + "./"},
        {"user path with blanks",
         "  " + Path("my cache/").string() + "  ",
         "6.1",
         false,
         false,
         Path("my cache/").string() + "./"},
        {"user path without a closing separator",
         Path("cache").string(),
         "6.1",
         false,
         false,
         Path("cache").string() + "/./"},
        {"before Windows 6", "default", "5.1", false, false, temporary + "./"},
        // As on Windows, where it always exists, the folder is made.
        {"no application-data folder yet", "default", "6.1", true, false, appData + "./"},
        {"application-data lookup fails", "Default", "6.1", false, true, belowTemporary + "./"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Reset and removing both folders make each case start with no settled root.
        PluginSettings::Reset();
        std::filesystem::remove_all(Path("data/AppData"));
        std::filesystem::remove_all(Path("Gavrona"));
        if (!c.removeAppData)
            std::filesystem::create_directories(Path("data/AppData/Local"));
        // Makes the application-data folder lookup fail, but only in the lookup-fails case.
        Win32StandIn::SetFolderPathFails(c.folderFails);
        setEnv("GAVRONA_WINDOWS_VERSION", c.windowsVersion);
        WriteUserConfig("<ovl:CachePath>" + c.cachePath + "</ovl:CachePath>", "");

        // Through a start-up, as the page sees it.
        auto control = boost::make_shared<VXSceneControl>();
        FB::PluginWindowWin window(200, 100);
        // Attaching runs the start-up that settles the cache root.
        ASSERT_TRUE(control->AttachToWindow(&window));
        control->shutdown();

        EXPECT_EQ(c.expected, g_strCachePath.Get().ToStd());
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
        // temp.xml is expected in Temp under the root, and it must exist.
        EXPECT_EQ(c.expected + "/Temp/temp.xml", g_strTempSettingsFile.Get().ToStd());
        EXPECT_TRUE(std::filesystem::is_regular_file(c.expected + "/Temp/temp.xml"));
    }
}

// Without $XDG_DATA_HOME and $TMPDIR the default cache stays in the home; only without any home
// does it go below the temporary folder, and never to the root of the file system.
TEST_F(PluginSettingsTest, DefaultCacheRootNeverLandsAtTheRoot)
{
    const std::string home = Path("home").string();
    // With a home, the root goes under ~/.local/share. Without a home it goes to TMPDIR, or to
    // /tmp when TMPDIR is unset. Before version 6 the temporary folder is used whether or not
    // there is a home.
    struct Case
    {
        const char* name;
        bool withHome;
        bool withTemporary;
        int windowsVersion;
        std::string expected;
    } cases[] = {
        {"home only", true, false, 6, home + "/.local/share/AppData/LocalLow/Gavrona/Cache/./"},
        {"no home, no temporary folder", false, false, 6, "/tmp/Gavrona/Cache/./"},
        {"no home", false, true, 6, Path("tmp/Gavrona/Cache/").string() + "./"},
        {"before Windows 6, temporary folder by the root", true, false, 5, "/tmp/Gavrona/Cache/./"},
        {"before Windows 6", true, true, 5, Path("Gavrona/Cache/").string() + "./"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts with a fresh, empty home folder.
        std::filesystem::remove_all(Path("home"));
        std::filesystem::create_directories(Path("home"));
        unsetEnv("XDG_DATA_HOME");
        if (c.withHome)
            setEnv("HOME", home);
        else
            unsetEnv("HOME");
        if (c.withTemporary)
            setEnv("TMPDIR", Path("tmp").string());
        else
            unsetEnv("TMPDIR");
        QZR::QZLogFile::GetInstance()->ClearRecords();
        EXPECT_EQ(
            c.expected,
            PluginSettings::ResolveCacheRoot(PLTX::PltxUnicodeString(u"default"), c.windowsVersion)
                .ToStd());
        // The fallback without a home is documented, so it is a warning and no error.
        int warnings = 0;
        for (const auto& record : QZR::QZLogFile::GetInstance()->GetRecords())
        {
            // No record may reach the error level of 400.
            EXPECT_LT(record.level, 400) << record.text;
            warnings += record.level == 300 ? 1 : 0;
        }
        // Exactly one warning is expected, and only when there is no home and the version is 6 or
        // later: "no home" gives 1, while "before Windows 6" gives 0.
        EXPECT_EQ(c.withHome || c.windowsVersion < 6 ? 0 : 1, warnings);
    }

    // Through a start-up, with a home but neither variable: the cache root, below which downloads
    // and exports go, is in the home.
    setEnv("HOME", home);
    unsetEnv("TMPDIR");
    auto control = boost::make_shared<VXSceneControl>();
    FB::PluginWindowWin window(200, 100);
    ASSERT_TRUE(control->AttachToWindow(&window));
    control->shutdown();
    const std::string root = g_strCachePath.Get().ToStd();
    EXPECT_EQ(home + "/.local/share/AppData/LocalLow/Gavrona/Cache/./", root);
    EXPECT_TRUE(std::filesystem::is_directory(root));
    // A start-up also makes the Local folder next to LocalLow under the home.
    EXPECT_TRUE(std::filesystem::is_directory(home + "/.local/share/AppData/Local"));
}

TEST_F(PluginSettingsTest, MaxCacheSizeZeroOrMissingGivesTwoThousand)
{
    struct Case
    {
        const char* element;
        uint32_t expected;
    } cases[] = {
        {"<ovl:MaxCacheSize>500</ovl:MaxCacheSize>", 500},
        {"<ovl:MaxCacheSize>0</ovl:MaxCacheSize>", 2000},
        {"<ovl:MaxCacheSize>none</ovl:MaxCacheSize>", 2000},
        {"", 2000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.element);
        PluginSettings::Reset();
        WriteUserConfig("<ovl:CachePath>default</ovl:CachePath>", c.element);
        // 6 is passed as the Windows version.
        PluginSettings::SettleCacheRoot(6);
        EXPECT_EQ(c.expected, PluginSettings::GetMaxCacheSize());
    }
}

// A size that cannot be used as written gives way with one warning naming the setting, its text
// and the size used instead; a whole number, "0" and a missing element say nothing.
TEST_F(PluginSettingsTest, AnUnusableMaxCacheSizeLeavesOneWarningWithTheSizeUsed)
{
    // Only the leading digits are read, so "1.5" gives 1 and "0.5" gives 0, which then falls back
    // to 2000. "0" and a missing element fall back with no warning. "99999999999" is above
    // 4294967295, so that maximum is used, with its own warning text.
    struct Case
    {
        const char* text;
        uint32_t expected;
        const char* warning; // "" for none
    } cases[] = {
        {"500", 500, ""},
        {" 750 ", 750, ""},
        {"0", 2000, ""},
        {"4294967295", 4294967295u, ""},
        {"abc", 2000, "\"abc\" is not a whole number of megabytes of at least 1; 2000 is used"},
        {"-5", 2000, "\"-5\" is not a whole number of megabytes of at least 1; 2000 is used"},
        {"", 2000, "\"\" is not a whole number of megabytes of at least 1; 2000 is used"},
        {"0.5", 2000, "\"0.5\" is not a whole number of megabytes of at least 1; 2000 is used"},
        {"1.5", 1, "\"1.5\" is not a whole number of megabytes of at least 1; 1 is used"},
        {"12ab", 12, "\"12ab\" is not a whole number of megabytes of at least 1; 12 is used"},
        // The digits before the first other character are read, as the guide says.
        {"1e3", 1, "\"1e3\" is not a whole number of megabytes of at least 1; 1 is used"},
        {"2abc", 2, "\"2abc\" is not a whole number of megabytes of at least 1; 2 is used"},
        {"+300", 300, "\"+300\" is not a whole number of megabytes of at least 1; 300 is used"},
        {"99999999999",
         4294967295u,
         "\"99999999999\" is more megabytes than can be counted; 4294967295 is used"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        PluginSettings::Reset();
        WriteUserConfig("<ovl:CachePath>default</ovl:CachePath>",
                        std::string("<ovl:MaxCacheSize>") + c.text + "</ovl:MaxCacheSize>");
        QZR::QZLogFile::GetInstance()->ClearRecords();
        PluginSettings::SettleCacheRoot(6);
        // A second element of the process does not warn again.
        PluginSettings::SettleCacheRoot(6);
        EXPECT_EQ(c.expected, PluginSettings::GetMaxCacheSize());
        std::vector<std::string> warnings;
        for (const auto& record : QZR::QZLogFile::GetInstance()->GetRecords())
        {
            if (record.text.find("ovl:MaxCacheSize") != std::string::npos)
            {
                EXPECT_EQ(300, record.level);
                warnings.push_back(record.text);
            }
        }
        // The single expected warning is "ovl:MaxCacheSize " followed by the case's warning text.
        if (*c.warning)
            EXPECT_EQ(std::vector<std::string>{std::string("ovl:MaxCacheSize ") + c.warning},
                      warnings);
        else
            EXPECT_TRUE(warnings.empty());
    }
}

TEST_F(PluginSettingsTest, FirstRunWritesTheDefaults)
{
    auto control = boost::make_shared<VXSceneControl>();
    FB::PluginWindowWin window(200, 100);
    ASSERT_TRUE(control->AttachToWindow(&window));
    // A full start-up with no config files present.
    control->shutdown();

    const auto user = Path("config/user.config");
    ASSERT_TRUE(std::filesystem::exists(user));
    // user.config is expected to hold "default" and "2000" under ovl:UserSettings.
    EXPECT_EQ(
        std::vector<std::string>{"default"},
        ChildTexts(user, {"GavronaTessaro4TForOrvalon", "ovl:UserSettings"}, "ovl:CachePath"));
    EXPECT_EQ(
        std::vector<std::string>{"2000"},
        ChildTexts(user, {"GavronaTessaro4TForOrvalon", "ovl:UserSettings"}, "ovl:MaxCacheSize"));
    EXPECT_EQ(Path("data/AppData/LocalLow/Gavrona/Cache/./").string(),
              g_strCachePath.Get().ToStd());

    const auto sys = Path("config/sys.config");
    // The extension lists sit under ovl:SupportedDataTypes in sys.config and are also loaded into
    // the global lists.
    const std::vector<std::string> types = {
        "GavronaTessaro4TForOrvalon", "ovl:AppSettings", "ovl:SupportedDataTypes"};
    auto modelPath = types;
    modelPath.push_back("ovl:ModelData");
    auto imagePath = types;
    imagePath.push_back("ovl:ImageData");
    EXPECT_EQ(m_defaultModels, ChildTexts(sys, modelPath, "ovl:Model"));
    EXPECT_EQ(m_defaultImages, ChildTexts(sys, imagePath, "ovl:Image"));
    EXPECT_EQ(m_defaultModels, Entries(g_listModelExtensions));
    EXPECT_EQ(m_defaultImages, Entries(g_listImageExtensions));
}

TEST_F(PluginSettingsTest, WithoutAConfigFolderTheBuiltInValuesHold)
{
    std::filesystem::remove_all(Path("config"));
    PluginSettings::SettleCacheRoot(6);
    PluginSettings::LoadSupportedDataTypes(PluginSettings::GetSysConfigPath());
    // Settling the root and loading the types must not create the config folder.
    EXPECT_FALSE(std::filesystem::exists(Path("config")));
    EXPECT_EQ(Path("data/AppData/LocalLow/Gavrona/Cache/./").string(),
              g_strCachePath.Get().ToStd());
    EXPECT_EQ(2000u, PluginSettings::GetMaxCacheSize());
    EXPECT_EQ(m_defaultModels, Entries(g_listModelExtensions));

    // A further start-up finds the root settled and does not grow it.
    PluginSettings::SettleCacheRoot(6);
    EXPECT_EQ(Path("data/AppData/LocalLow/Gavrona/Cache/./").string(),
              g_strCachePath.Get().ToStd());
}

TEST_F(PluginSettingsTest, MalformedSysConfigIsLeftUntouched)
{
    const std::string broken =
        "<GavronaTessaro4TForOrvalon><ovl:AppSettings><ovl:SupportedDataTypes>";
    WriteFile(Path("config/sys.config"), broken);
    PluginSettings::LoadSupportedDataTypes(PluginSettings::GetSysConfigPath());
    EXPECT_EQ(broken, ReadFile(Path("config/sys.config")));
    // A broken file leaves the lists empty and the file exactly as it was.
    EXPECT_TRUE(Entries(g_listModelExtensions).empty());
    EXPECT_TRUE(Entries(g_listImageExtensions).empty());
}

// A settings file that does not read leaves one record in the process, however many elements
// start up, and it says what holds instead; a file changed since is read again.
TEST_F(PluginSettingsTest, ASettingsFileThatDoesNotReadIsToldOfOnceWithWhatHoldsInstead)
{
    const struct
    {
        const char* file;
        const char* instead;
        std::function<void()> read;
    } cases[] = {
        {"config/user.config",
         "(not used: the cache folder and the maximum cache size stay as they are, by default the "
         "default folder and 2000 MB): ",
         [] { PluginSettings::SettleCacheRoot(6); }},
        {"config/sys.config",
         "(not used: the model and picture extensions stay as they are, none at first): ",
         [] { PluginSettings::LoadSupportedDataTypes(PluginSettings::GetSysConfigPath()); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        // Each of the two junk texts is a changed file, so each one logs once more.
        for (const char* junk : {"garbage <<", "<other"})
        {
            PluginSettings::Reset();
            WriteFile(Path(c.file), junk);
            QZR::QZLogFile::GetInstance()->ClearRecords();
            // Three elements start up in the same process.
            for (int element = 0; element < 3; ++element)
            {
                // Reset runs before every read, yet a single record is expected, so the once-only
                // memory outlasts Reset.
                PluginSettings::Reset();
                c.read();
            }
            const auto records = QZR::QZLogFile::GetInstance()->GetRecords();
            ASSERT_EQ(1u, records.size());
            // The record must start with "QZMarkup: cannot load ", then the path and a space.
            const std::string named = "QZMarkup: cannot load " + Path(c.file).string() + " ";
            EXPECT_EQ(0u, records[0].text.find(named)) << records[0].text;
            EXPECT_NE(std::string::npos, records[0].text.find(c.instead)) << records[0].text;
        }
    }
}

TEST_F(PluginSettingsTest, SysConfigEntriesAreListedOnceInDocumentOrder)
{
    WriteFile(Path("config/sys.config"),
              "<GavronaTessaro4TForOrvalon><ovl:AppSettings><ovl:SupportedDataTypes>"
              "<ovl:ImageData><ovl:Image>tif</ovl:Image><ovl:Image>png</ovl:Image>"
              "<ovl:Image>tif</ovl:Image></ovl:ImageData>"
              "<ovl:ModelData><ovl:Model>osg</ovl:Model><ovl:Model>3ds</ovl:Model></ovl:ModelData>"
              "</ovl:SupportedDataTypes></ovl:AppSettings></GavronaTessaro4TForOrvalon>");
    // Two elements start up in the same process.
    PluginSettings::LoadSupportedDataTypes(PluginSettings::GetSysConfigPath());
    // Loading a second time must not add duplicates.
    PluginSettings::LoadSupportedDataTypes(PluginSettings::GetSysConfigPath());
    // The repeated "tif" is dropped, and the order is the order in the document.
    EXPECT_EQ((std::vector<std::string>{"osg", "3ds"}), Entries(g_listModelExtensions));
    EXPECT_EQ((std::vector<std::string>{"tif", "png"}), Entries(g_listImageExtensions));
}

TEST_F(PluginSettingsTest, TempXmlIsMadeOnceAndNeverRewritten)
{
    PluginSettings::SettleCacheRoot(6);
    const std::filesystem::path temp = g_strTempSettingsFile.Get().ToStd();
    // A new temp.xml has an ovl:AppSettings element with no ovl:Key children.
    EXPECT_EQ(std::vector<std::string>{},
              ChildTexts(temp, {"GavronaTessaro4TForOrvalon", "ovl:AppSettings"}, "ovl:Key"));
    QZR::QZMarkup markup;
    ASSERT_TRUE(markup.Load(temp.string().c_str()));
    EXPECT_TRUE(markup.FindElem(u"GavronaTessaro4TForOrvalon"));
    EXPECT_TRUE(markup.FindChildElem(u"ovl:AppSettings"));

    const std::string withKeys = "<GavronaTessaro4TForOrvalon><ovl:AppSettings><ovl:Key>k</ovl:Key>"
                                 "</ovl:AppSettings></GavronaTessaro4TForOrvalon>";
    WriteFile(temp, withKeys);
    PluginSettings::SettleCacheRoot(6); // a second element
    PluginSettings::Reset();
    PluginSettings::SettleCacheRoot(6); // a later process
    // Neither a second settle nor a settle after Reset may rewrite an existing temp.xml.
    EXPECT_EQ(withKeys, ReadFile(temp));

    std::filesystem::remove(temp);
    // After the file is deleted, a settle must create it again.
    PluginSettings::SettleCacheRoot(6);
    EXPECT_TRUE(std::filesystem::exists(temp)) << "a start-up puts a lost temp.xml back";
}

TEST_F(PluginSettingsTest, AntialiasValuesGoToTheSettingsStore)
{
    auto control = boost::make_shared<VXSceneControl>();
    // Records every onSceneAntialiasFailed event the control fires.
    auto failed = Listen(control, "onSceneAntialiasFailed");
    auto stored = [](const char* key)
    {
        PLTX::PltxUnicodeString value;
        return QZR::QZRegistry::Root()->Lookup(key, value) ? value.ToStd() : std::string("<none>");
    };

    // The EffectNext setters write to the registry store: 15 as "15", and false as "false".
    control->SetProperty("SceneAntialiasValueEffectNext", 15);
    control->SetProperty("IsSceneAntialiasEffectNext", false);
    EXPECT_EQ("15", stored("SceneAntialiasValue"));
    EXPECT_EQ("false", stored("IsSceneAntialias"));
    // The EffectNext getters read back 0 and false, not the stored values.
    EXPECT_EQ(0, control->GetProperty("SceneAntialiasValueEffectNext").convert_cast<int>());
    EXPECT_FALSE(control->GetProperty("IsSceneAntialiasEffectNext").convert_cast<bool>());
    // 16, 0 and -1 all leave the stored 15 in place, and they fire no failure event.
    for (const int outOfRange : {16, 0, -1})
    {
        control->SetProperty("SceneAntialiasValueEffectNext", outOfRange);
        EXPECT_EQ("15", stored("SceneAntialiasValue")) << outOfRange;
    }
    // Reloading from the store's file shows that the value was saved, not just held in memory.
    ASSERT_TRUE(QZR::QZRegistry::Reload());
    EXPECT_EQ("15", stored("SceneAntialiasValue")) << "saved to the store's file";
    Pump();
    EXPECT_TRUE(failed->empty());

    // The plain members start as -1 and true and read back what was written.
    EXPECT_EQ(-1, control->GetProperty("SceneAntialiasValue").convert_cast<int>());
    EXPECT_TRUE(control->GetProperty("IsSceneAntialias").convert_cast<bool>());
    control->SetProperty("SceneAntialiasValue", 4);
    control->SetProperty("IsSceneAntialias", false);
    EXPECT_EQ(4, control->GetProperty("SceneAntialiasValue").convert_cast<int>());
    EXPECT_FALSE(control->GetProperty("IsSceneAntialias").convert_cast<bool>());

    // While saving fails, the two sets below are expected to fire two failure events, each with no
    // arguments.
    QZR::QZRegistry::SetSaveFails(true);
    control->SetProperty("IsSceneAntialiasEffectNext", true);
    control->SetProperty("SceneAntialiasValueEffectNext", 16);
    Pump();
    EXPECT_EQ(2u, failed->size());
    for (const auto& args : *failed)
        EXPECT_TRUE(args.empty());
}
} // namespace
