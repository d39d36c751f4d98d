/*
 * Runs the gavrona-browser executable through the shell on a page script written into a temporary
 * folder, and checks its exit status, standard output and standard error. Each test calls run,
 * which writes page.js and builds one command line from a prefix (such as an env assignment), the
 * options, the page and its arguments. It then sends both streams to files in the same folder and
 * reads them back. The cases cover pages that pass or fail, plug-in lookup through environment
 * variables, the page's location address, and malformed command lines, which exit with 2.
 */
#include "SystemSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// Runs the executable on page files in a temporary folder.
class GavronaBrowserTest : public ::testing::Test
{
protected:
    // Exit status (-1 when the process did not exit normally) and the text captured from both
    // streams.
    struct Outcome
    {
        int code;
        std::string out;
        std::string err;
    };

    // Every test writes into the folder, so a folder that could not be made stops the test at
    // once.
    void SetUp() override { ASSERT_TRUE(m_scratch.ok()); }

    static std::string read(const fs::path& path)
    {
        std::ifstream file(path);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Writes page and runs "prefix gavrona-browser options page.js args".
    Outcome run(const std::string& page,
                const std::string& options,
                const std::string& args = "",
                const std::string& prefix = "")
    {
        const fs::path pagePath = m_folder / "page.js";
        // page.js, out.txt and err.txt are overwritten on each call, so one test can run many
        // cases in the same folder.
        std::ofstream(pagePath) << page;
        const fs::path out = m_folder / "out.txt";
        const fs::path err = m_folder / "err.txt";
        // The pieces are joined unquoted, so the shell splits options and args; a quoted word such
        // as 'b c' stays one argument.
        const std::string command = prefix + " " + GAVRONA_BROWSER + " " + options + " " +
                                    pagePath.string() + " " + args + " >" + out.string() + " 2>" +
                                    err.string();
        const int status = std::system(command.c_str());
        // WEXITSTATUS is read only when WIFEXITED holds; a process ended by a signal reports -1.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(out), read(err)};
    }

    gavrona::testsupport::TemporaryFolder m_scratch{"gavrona-browser"};
    // Declared after m_scratch, so it binds to the path of an already constructed folder.
    const fs::path& m_folder = m_scratch.path();
};

TEST_F(GavronaBrowserTest, ExitStatusTellsHowThePageEnded)
{
    struct Case
    {
        const char* page;
        int code;
        const char* err;
    };
    // The second page fails on its second line, so the error has to name page.js:2; the first page
    // must leave standard error empty.
    const Case cases[] = {
        {"var e = embed('application/x-browser-test'); pump(20); unembed(e);", 0, ""},
        {"var e = embed('application/x-browser-test');\nnull.x;", 1, "page.js:2"},
        {"fail('not good');", 1, "page failed: not good"},
    };
    const std::string options = std::string("--plugins ") + BROWSER_TEST_PLUGIN_DIR;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.page);
        const Outcome outcome = run(c.page, options);
        EXPECT_EQ(c.code, outcome.code) << outcome.err;
        // An empty expected error means standard error must be empty, since every string contains
        // the empty string.
        if (*c.err == '\0')
        {
            EXPECT_EQ("", outcome.err);
        }
        else
        {
            EXPECT_NE(std::string::npos, outcome.err.find(c.err)) << outcome.err;
        }
    }
}

TEST_F(GavronaBrowserTest, FindsPluginsThroughTheEnvironmentAndPassesArguments)
{
    // Our own variable first, then the one Linux browsers read.
    for (const std::string& variables :
         {std::string("GAVRONA_PLUGIN_PATH=/nonexistent:") + BROWSER_TEST_PLUGIN_DIR,
          std::string("MOZ_PLUGIN_PATH=/nonexistent:") + BROWSER_TEST_PLUGIN_DIR,
          std::string("GAVRONA_PLUGIN_PATH=") + BROWSER_TEST_PLUGIN_DIR +
              " MOZ_PLUGIN_PATH=/nonexistent"})
    {
        SCOPED_TRACE(variables);
        // Each variable lists a missing folder before the real one, so lookup has to pass over it;
        // in the third case GAVRONA_PLUGIN_PATH alone leads to the plug-ins.
        const Outcome outcome = run("print(embed('application/x-browser-test').Name, "
                                    "args.join(','));",
                                    "",
                                    "a 'b c'",
                                    "env " + variables);
        EXPECT_EQ(0, outcome.code) << outcome.err;
        // The join gives "a,b c" because the shell kept 'b c' as one argument; "sample" is the
        // element's initial Name.
        EXPECT_EQ("sample a,b c\n", outcome.out);
    }
}

// The page's address is the one given with --url, else the page file's own "file:" address; the
// page reads it and cannot change it.
TEST_F(GavronaBrowserTest, ThePageReadsItsAddress)
{
    const std::string options = std::string("--plugins ") + BROWSER_TEST_PLUGIN_DIR;
    // The page writes location.href before reading it, so the printed address shows that the write
    // had no effect.
    const std::string page = "location.href = 'http://elsewhere/'; print(location.href);";
    // The expected file address is built from the normalized page path, so "." or ".." parts of
    // the temporary path do not break the comparison.
    const struct
    {
        std::string options;
        std::string address;
    } cases[] = {
        {" --url 'https://Harbour.Example:8443/tour.html?day=1#top'",
         "https://Harbour.Example:8443/tour.html?day=1#top"},
        {" --url=about:blank", "about:blank"},
        {"", "file://" + (m_folder / "page.js").lexically_normal().string()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.options);
        const Outcome outcome = run(page, options + c.options);
        EXPECT_EQ(0, outcome.code) << outcome.err;
        EXPECT_EQ(c.address + "\n", outcome.out);
    }
    // Bytes beyond letters, digits and "-._~/" are written as "%XX" in a file address.
    const fs::path odd = m_folder / "odd page%.js";
    std::ofstream(odd) << "print(location.href);";
    // Built by hand, outside run, so the name with a space and a percent sign reaches the
    // executable as one quoted argument; it runs without --plugins.
    const std::string command = std::string(GAVRONA_BROWSER) + " '" + odd.string() + "' >" +
                                (m_folder / "odd.txt").string();
    EXPECT_EQ(0, WEXITSTATUS(std::system(command.c_str())));
    // The space becomes %20 and the percent sign itself %25.
    EXPECT_EQ("file://" + m_folder.lexically_normal().string() + "/odd%20page%25.js\n",
              read(m_folder / "odd.txt"));
}

TEST_F(GavronaBrowserTest, WrongCommandLinesExitWithTwo)
{
    // An unknown option, an empty --url value and a --url with nothing after it each exit with 2.
    EXPECT_EQ(2, run("", "--no-such-option").code);
    EXPECT_EQ(2, run("", "--url ''").code);
    EXPECT_EQ(2, run("", "--url").code);
    // run always writes page.js, so a page file that does not exist needs a command of its own.
    const std::string command =
        std::string(GAVRONA_BROWSER) + " " + (m_folder / "missing.js").string() + " 2>/dev/null";
    EXPECT_EQ(2, WEXITSTATUS(std::system(command.c_str())));
}

} // namespace
