/*
 * Checks how PluginLibrary parses NPAPI MIME description strings and how it searches plug-in
 * folders for a library offering a type. The parsing cases mix names, extensions, spaces and empty
 * entries. The search is given a folder that does not exist and a list of library paths to skip. A
 * type no library offers has to give an error naming what each library tried offers.
 */
#include <browser/PluginLibrary.h>
#include <filesystem>
#include <firebreath/FactoryBase.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using gavrona::browser::PluginLibrary;

TEST(PluginLibraryTest, ParsesMimeDescriptions)
{
    struct Case
    {
        const char* description;
        std::vector<std::string> types;
    };
    // Entries are split on ';' and fields on ':'; only the type is kept, with spaces trimmed, and
    // empty entries drop out.
    const Case cases[] = {
        {"application/x-a::A plug-in;", {"application/x-a"}},
        {"application/x-a::A;application/x-b::B;", {"application/x-a", "application/x-b"}},
        {"application/x-a:ext:A", {"application/x-a"}},
        {" application/x-a ;;::nameless;", {"application/x-a"}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(c.types, PluginLibrary::parseMimeDescription(c.description));
    }
}

TEST(PluginLibraryTest, FindsTheLibraryOfferingATypeAndNamesWhatItTried)
{
    const std::filesystem::path folder = BROWSER_TEST_PLUGIN_DIR;
    PluginLibrary::Found found =
        PluginLibrary::find({"/nonexistent", folder}, "application/x-browser-test");
    ASSERT_TRUE(found.library) << found.error;
    EXPECT_EQ(std::filesystem::path(BROWSER_TEST_PLUGIN), found.library->path());
    EXPECT_TRUE(found.library->offers("application/x-browser-test-refused"));
    EXPECT_TRUE(found.library->factory());

    // With the only library offering the type on the skip list, nothing is found.
    const PluginLibrary::Found skipped =
        PluginLibrary::find({folder}, "application/x-browser-test", {found.library->path()});
    EXPECT_FALSE(skipped.library);

    const PluginLibrary::Found missing = PluginLibrary::find({folder}, "application/x-other");
    EXPECT_FALSE(missing.library);
    EXPECT_NE(std::string::npos, missing.error.find("no plug-in offers application/x-other"));
    EXPECT_NE(std::string::npos, missing.error.find("npBrowserTestPlugin.so: offers"));
}

} // namespace
