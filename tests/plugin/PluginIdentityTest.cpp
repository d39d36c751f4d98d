/*
 * Checks the constant identity data the plugin publishes: names and MIME strings, the version
 * block and its string fields, the manifest, registry scripts, type library entries and cursor
 * resources. A small parser turns registry-script text into a map from full key path to ParsedKey,
 * so the tests can compare each key's removal flag, default value and named values. The cursor
 * test finds the loaded module from the address of an exported function. It then checks each
 * cursor file's size against the bytes its header, palette and pixel rows require.
 */
#include <PluginIdentity.h>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <win32/Win32StandIn.h>
#include <windows.h>

namespace
{
TEST(PluginIdentityTest, NamesAndVersionBlock)
{
    EXPECT_STREQ("application/x-gavronaorvalon", PluginIdentity::MimeType);
    EXPECT_STREQ("GavronaOrvalon", PluginIdentity::PluginName);
    EXPECT_STREQ("application/x-gavronaorvalon::GavronaOrvalon;",
                 PluginIdentity::NpapiMimeDescription);
    EXPECT_EQ(100, PluginIdentity::ProjectNameResourceId);
    EXPECT_STREQ("GavronaOrvalon", PluginIdentity::ProjectName);
    EXPECT_EQ("GavronaOrvalon", PluginIdentity::GetPluginDescription());

    const PluginIdentity::VersionBlock& block = PluginIdentity::GetVersionBlock();
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(i == 0 ? 1 : 0, block.fileVersion[i]);
        EXPECT_EQ(i == 0 ? 1 : 0, block.productVersion[i]);
    }
    EXPECT_EQ(2u, block.fileType);
    EXPECT_EQ(4u, block.fileOs);
    EXPECT_EQ(0x0409, block.language);
    EXPECT_EQ(0x04E4, block.codePage);

    const std::map<std::string, std::string> fields = {
        {"FileDescription", "GavronaOrvalon"},
        {"FileVersion", "1.0.0.0"},
        {"InternalName", "npGavronaOrvalon"},
        {"OriginalFilename", "npGavronaOrvalon"},
        {"ProductName", "GavronaOrvalon"},
        {"ProductVersion", "1.0.0.0"},
        {"FileExtents", ""},
        {"FileOpenName", "GavronaOrvalon"},
        {"MIMEType", "application/x-gavronaorvalon"},
    };
    // SCOPED_TRACE labels any failure with the field name; the map visits fields in alphabetical
    // order.
    for (const auto& [name, value] : fields)
    {
        SCOPED_TRACE(name);
        // ASSERT stops this iteration before the next line dereferences an empty optional.
        ASSERT_TRUE(PluginIdentity::GetVersionString(name).has_value());
        EXPECT_EQ(value, *PluginIdentity::GetVersionString(name));
    }
    ASSERT_TRUE(PluginIdentity::GetVersionString("CompanyName").has_value());
    // CompanyName is only required to be present and non-empty; its text is not pinned.
    EXPECT_FALSE(PluginIdentity::GetVersionString("CompanyName")->empty());
    // An unknown field name yields an empty optional rather than an empty string.
    EXPECT_FALSE(PluginIdentity::GetVersionString("NoSuchField").has_value());
    EXPECT_NE(
        std::string(PluginIdentity::GetManifest()).find("level=\"asInvoker\" uiAccess=\"false\""),
        std::string::npos);
}

// A key of a registry script as the registrar reads it.
struct ParsedKey
{
    std::string removal; // "", "NoRemove" or "ForceRemove"
    std::string defaultValue;
    // Kept apart from defaultValue so that an empty default differs from having none.
    bool hasDefault = false;
    std::map<std::string, std::string> values; // name to "s text" or "d number"
};

// Strips one pair of single quotes only when both ends have one; a lone "'" or an unquoted token
// comes back unchanged, and inner quotes are kept.
std::string unquote(const std::string& token)
{
    if (token.size() >= 2 && token.front() == '\'' && token.back() == '\'')
        return token.substr(1, token.size() - 2);
    return token;
}

// Reads a registry script into full key paths ("HKCR\CLSID\{...}"); fails the test on a
// syntax error.
std::map<std::string, ParsedKey> parseScript(const std::string& script)
{
    // path is the stack of open key names; pending holds the name from the last key line, which a
    // following "{" opens.
    std::map<std::string, ParsedKey> keys;
    std::vector<std::string> path;
    std::string pending;
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line))
    {
        // On an all-space line find_first_not_of gives npos, and erase(0, npos) empties the line,
        // so the next check skips it.
        line.erase(0, line.find_first_not_of(' '));
        if (line.empty())
            continue;
        if (line == "{")
        {
            // A "{" with no key line before it is reported but still pushes an empty name, so
            // parsing continues.
            EXPECT_FALSE(pending.empty()) << "a block without key";
            path.push_back(pending);
            pending.clear();
            continue;
        }
        if (line == "}")
        {
            EXPECT_FALSE(path.empty()) << "unbalanced braces";
            if (!path.empty())
                path.pop_back();
            // Clearing pending here makes a "{" right after a closing brace count as a block
            // without key.
            pending.clear();
            continue;
        }
        // full is the parent path with a trailing backslash; with path {HKCR, CLSID} it is
        // "HKCR\CLSID\".
        std::string full;
        for (const std::string& part : path)
            full += part + "\\";
        // rfind with position 0 is a prefix test.
        if (line.rfind("val ", 0) == 0)
        {
            // val 'Name' = t 'data'
            const std::size_t equals = line.find(" = ");
            // For "val 'AppID' = s '%APPID%'" the name between "val " and " = " unquotes to AppID
            // and rest is "s '%APPID%'".
            const std::string name = unquote(line.substr(4, equals - 4));
            const std::string rest = line.substr(equals + 3);
            // Dropping the trailing backslash attaches the value to the enclosing key instead of a
            // child key.
            full.pop_back();
            // Stored as the type letter, a space, then the unquoted data, so the example above
            // becomes "s %APPID%" and a number becomes "d 0".
            keys[full].values[name] = rest.substr(0, 1) + " " + unquote(rest.substr(2));
            continue;
        }
        ParsedKey key;
        for (const char* removal : {"NoRemove ", "ForceRemove "})
        {
            if (line.rfind(removal, 0) == 0)
            {
                // The flag is kept without its trailing space, e.g. "ForceRemove".
                key.removal = std::string(removal, std::strlen(removal) - 1);
                line.erase(0, std::strlen(removal));
            }
        }
        // Only a string default written as " = s " is recognised; otherwise the whole remaining
        // line is the key name.
        const std::size_t equals = line.find(" = s ");
        std::string name = line;
        if (equals != std::string::npos)
        {
            key.hasDefault = true;
            key.defaultValue = unquote(line.substr(equals + 5));
            name = line.substr(0, equals);
        }
        pending = unquote(name);
        // Every key line records an entry even without a block, so leaf keys such as Programmable
        // appear; a later line with the same path replaces the earlier entry.
        keys[full + pending] = key;
    }
    // Blocks still open at the end of the script mean unbalanced braces.
    EXPECT_TRUE(path.empty()) << "unbalanced braces";
    return keys;
}

TEST(PluginIdentityTest, AppIdScriptRegistersTheApplicationAndKeepsItsKeys)
{
    // Script 101 must create the AppID key and the module-name key, with the shared parents marked
    // NoRemove.
    const auto keys = parseScript(PluginIdentity::GetRegistryScript(101));
    ASSERT_TRUE(keys.count("HKCR\\AppID\\%APPID%"));
    EXPECT_EQ("FireBreathWin", keys.at("HKCR\\AppID\\%APPID%").defaultValue);
    EXPECT_EQ("NoRemove", keys.at("HKCR\\AppID\\%APPID%").removal);
    ASSERT_TRUE(keys.count("HKCR\\AppID\\npGavronaOrvalon.dll"));
    EXPECT_EQ("NoRemove", keys.at("HKCR\\AppID\\npGavronaOrvalon.dll").removal);
    EXPECT_EQ("s %APPID%", keys.at("HKCR\\AppID\\npGavronaOrvalon.dll").values.at("AppID"));
    EXPECT_EQ("NoRemove", keys.at("HKCR\\AppID").removal);
    // An id with no script gives an empty string.
    EXPECT_TRUE(PluginIdentity::GetRegistryScript(102).empty());
}

TEST(PluginIdentityTest, ControlScriptRegistersTheControlWithoutPreApprovalForEverySite)
{
    const std::string clsid = PluginIdentity::ClassId;
    const std::string script = PluginIdentity::GetRegistryScript(103);
    const auto keys = parseScript(script);

    struct Expected
    {
        std::string path;
        std::string removal;
        const char* defaultValue; // null: no default value
        std::map<std::string, std::string> values;
    };
    // cls and ext are path prefixes shared by many expected entries.
    const std::string cls = "HKCR\\CLSID\\" + clsid;
    const std::string ext = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Ext";
    const std::vector<Expected> expected = {
        {"HKCR\\Gavrona.GavronaOrvalon.1", "", "GavronaOrvalon", {}},
        {"HKCR\\Gavrona.GavronaOrvalon.1\\CLSID", "", clsid.c_str(), {}},
        {"HKCR\\Gavrona.GavronaOrvalon", "", "GavronaOrvalon", {}},
        {"HKCR\\Gavrona.GavronaOrvalon\\CLSID", "", clsid.c_str(), {}},
        {"HKCR\\Gavrona.GavronaOrvalon\\CurVer", "", "Gavrona.GavronaOrvalon.1", {}},
        {"HKCR\\CLSID", "NoRemove", nullptr, {}},
        {cls, "ForceRemove", "GavronaOrvalon", {{"AppID", "s %APPID%"}}},
        {cls + "\\ProgID", "", "Gavrona.GavronaOrvalon.1", {}},
        {cls + "\\VersionIndependentProgID", "", "Gavrona.GavronaOrvalon", {}},
        {cls + "\\Programmable", "", nullptr, {}},
        {cls + "\\InprocServer32", "", "%MODULE%", {{"ThreadingModel", "s %THREADING%"}}},
        {cls + "\\Control", "", nullptr, {}},
        {cls + "\\MiscStatus", "", "0", {}},
        {cls + "\\MiscStatus\\1", "", "131473", {}},
        {cls + "\\TypeLib", "", "%LIBID%", {}},
        {cls + "\\Version", "", "1", {}},
        {"HKCR\\MIME", "NoRemove", nullptr, {}},
        {"HKCR\\MIME\\Database", "NoRemove", nullptr, {}},
        {"HKCR\\MIME\\Database\\Content Type", "NoRemove", nullptr, {}},
        {"HKCR\\MIME\\Database\\Content Type\\application/x-gavronaorvalon",
         "",
         "GavronaOrvalon",
         {{"Extension", "s "}, {"CLSID", "s " + clsid}}},
        {"HKCU\\Software", "NoRemove", nullptr, {}},
        {ext, "NoRemove", nullptr, {}},
        {ext + "\\Stats", "NoRemove", nullptr, {}},
        {ext + "\\Stats\\" + clsid, "", nullptr, {}},
        {ext + "\\Stats\\" + clsid + "\\iexplore", "", nullptr, {{"Count", "d 0"}}},
        {"HKCU\\Software\\MozillaPlugins", "NoRemove", nullptr, {}},
        {"HKCU\\Software\\MozillaPlugins\\gavrona.example/GavronaOrvalon",
         "",
         nullptr,
         {{"Path", "s %MODULE%"}}},
    };
    // Each listed path must exist with exactly its removal flag, default presence and value map;
    // keys not listed are only checked by the scan below.
    for (const Expected& key : expected)
    {
        SCOPED_TRACE(key.path);
        ASSERT_TRUE(keys.count(key.path)) << script;
        const ParsedKey& parsed = keys.at(key.path);
        EXPECT_EQ(key.removal, parsed.removal);
        // A null defaultValue means the key must have no default at all.
        EXPECT_EQ(key.defaultValue != nullptr, parsed.hasDefault);
        if (key.defaultValue)
        {
            EXPECT_EQ(key.defaultValue, parsed.defaultValue);
        }
        // Whole maps are compared, so an extra or missing named value fails.
        EXPECT_EQ(key.values, parsed.values);
    }
    // Every site driving the control without asking the user would be unsafe.
    for (const auto& [path, key] : keys)
    {
        // Every parsed path is scanned, not just the listed ones.
        EXPECT_EQ(path.find("PreApproved"), std::string::npos) << path;
        EXPECT_EQ(path.find("AllowedDomains"), std::string::npos) << path;
    }
}

TEST(PluginIdentityTest, TypeLibraryNames)
{
    struct Entry
    {
        const char* name;
        const char* help;
    } expected[] = {
        {"GavronaOrvalonLib", "GavronaOrvalon 1.0 Type Library"},
        {"IFBControl", "GavronaOrvalon Control Interface"},
        {"IFBComJavascriptObject", "GavronaOrvalon IComJavascriptObject Interface"},
        {"IFBComEventSource", "GavronaOrvalon IFBComEventSource Interface"},
        {"FBControl", "GavronaOrvalon Control Class"},
        {"FBComJavascriptObject", "GavronaOrvalon ComJavascriptObject Class"},
    };
    const auto& entries = PluginIdentity::GetTypeLibrary();
    ASSERT_EQ(std::size(expected), entries.size());
    std::set<std::string> guids;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(expected[i].name, entries[i].name);
        EXPECT_EQ(expected[i].help, entries[i].helpText);
        // 38 characters is a GUID in braces: 36 hex digits and dashes plus the two braces.
        EXPECT_EQ(38u, entries[i].guid.size());
        guids.insert(entries[i].guid);
    }
    // A set smaller than the list would mean two entries share a GUID.
    EXPECT_EQ(entries.size(), guids.size()) << "every entry has a GUID of its own";
    // Entry 4 (FBControl) must carry the control's ClassId, and entry 0 (the library) its
    // LibraryId.
    EXPECT_EQ(PluginIdentity::ClassId, entries[4].guid);
    EXPECT_EQ(PluginIdentity::LibraryId, entries[0].guid);
    EXPECT_STREQ("1.0", PluginIdentity::TypeLibraryVersion);
}

// The cursor files shipped beside the library, loaded as the control loads them.
TEST(PluginIdentityTest, CursorResourcesLoadWithTheirSizeDepthAndHotSpot)
{
    struct Cursor
    {
        int group;
        int bits;
        int hotX;
        int hotY;
    } expected[] = {
        {110, 24, 0, 0},
        {111, 8, 15, 13},
        {112, 24, 8, 8},
        {113, 8, 8, 8},
        {114, 24, 8, 8},
        {115, 24, 10, 10},
        {116, 24, 7, 7},
        {117, 24, 4, 9},
        {118, 24, 7, 7},
        {119, 8, 15, 14},
        {120, 24, 9, 9},
        {121, 24, 3, 4},
        {122, 24, 6, 11},
        {123, 24, 9, 4},
        {124, 1, 1, 29},
        {125, 1, 2, 29},
        {126, 1, 1, 30},
    };
    // RTLD_NOLOAD returns a handle only when the library is already loaded; it does not load it.
    void* library = ::dlopen("npGavronaOrvalon.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    HMODULE module = nullptr;
    // GetModuleHandleExW maps the address of an exported function to the module that contains it,
    // which is where the cursors are loaded from.
    ASSERT_TRUE(
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                           reinterpret_cast<LPCWSTR>(::dlsym(library, "NP_GetMIMEDescription")),
                           &module));
    ::dlclose(library);
    for (const Cursor& cursor : expected)
    {
        SCOPED_TRACE(cursor.group);
        HCURSOR handle = LoadCursorW(module, MAKEINTRESOURCEW(cursor.group));
        Win32StandIn::CursorInfo info;
        ASSERT_TRUE(Win32StandIn::DescribeCursor(handle, info));
        EXPECT_EQ(cursor.group, info.resourceId);
        EXPECT_EQ(32, info.width);
        EXPECT_EQ(32, info.height);
        EXPECT_EQ(cursor.bits, info.bitCount);
        EXPECT_EQ(cursor.hotX, info.hotSpotX);
        EXPECT_EQ(cursor.hotY, info.hotSpotY);
        // Header, entry, bitmap header, palette, colour rows and the AND mask, nothing less.
        const int palette = cursor.bits <= 8 ? (1 << cursor.bits) * 4 : 0;
        // Rows are padded to 4 bytes: 24 bits gives (768 + 31) / 32 * 4 = 96 bytes, 1 bit gives 4;
        // the AND mask adds 4 bytes for each of the 32 rows.
        const int colourRow = ((32 * cursor.bits + 31) / 32) * 4;
        // Worked sizes: 24 bits gives 62 + (96 + 4) * 32 = 3262 bytes, 8 bits gives 62 + 1024 + 36
        // * 32 = 2238, 1 bit gives 62 + 8 + 8 * 32 = 326.
        EXPECT_EQ(static_cast<std::uintmax_t>(6 + 16 + 40 + palette + (colourRow + 4) * 32),
                  std::filesystem::file_size(info.path));
    }
    // Group 127, one past the last listed cursor, must not load.
    EXPECT_EQ(nullptr, LoadCursorW(module, MAKEINTRESOURCEW(127)));
}
} // namespace
