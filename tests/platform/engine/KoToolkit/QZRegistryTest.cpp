/*
 * Tests the settings store, which is one process-wide root read from the file named by
 * GAVRONA_REGISTRY_FILE. Each test points that variable into its own temporary folder and reloads,
 * then writes values, saves, reloads and checks what came back. Failures are detected through log
 * records at level 400 or above. A switch makes Save fail on purpose, and it is cleared before and
 * after every test so that no test leaves it set.
 */
#include "TempFolder.h"

#include <KoToolkit/QZRegistry.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

using PLTX::PltxUnicodeString;
using QZR::QZRegistry;

namespace
{
// Points the store at a file of the test's folder.
class QZRegistryTest : public TempFolderTest
{
protected:
    // The base SetUp comes first, because Path only makes sense once the folder exists and the log
    // records must be cleared before this test's own work.
    void SetUp() override
    {
        TempFolderTest::SetUp();
        UseFile(Path("config/Gavrona/registry.xml"));
        QZRegistry::SetSaveFails(false);
    }

    // Unsetting the variable and reloading keeps the next test from starting with this test's
    // store or file.
    void TearDown() override
    {
        QZRegistry::SetSaveFails(false);
        ::unsetenv("GAVRONA_REGISTRY_FILE");
        QZRegistry::Reload();
        TempFolderTest::TearDown();
    }

    // Reload has to follow setenv, because the store reads the variable only when it loads.
    static void UseFile(const std::string& path)
    {
        ::setenv("GAVRONA_REGISTRY_FILE", path.c_str(), 1);
        QZRegistry::Reload();
    }

    static std::string Value(const char* key)
    {
        // The placeholder stays in place when the key is missing, so a lost key shows up as
        // "<absent>" in the comparison.
        PltxUnicodeString value("<absent>");
        QZRegistry::Root()->Lookup(key, value);
        return value.ToStd();
    }
};

TEST_F(QZRegistryTest, SavedSettingsAreReadBack)
{
    // The folder is new, so the file does not exist yet and the store starts with no entries.
    EXPECT_EQ(QZRegistry::Root()->GetCount(), 0u); // no file yet
    {
        auto root = QZRegistry::Root();
        root->SetAt("SceneAntialiasValue", "15");
        root->SetAt("IsSceneAntialias", "true");
        // The key and the value contain XML specials, a quote, a newline and a character outside
        // the basic plane, so the save and load must escape and encode them without loss.
        root->SetAt(u"Schl\u00FCssel <&>", u"Wert \"\U0001F600\"\n2");
        EXPECT_TRUE(QZRegistry::Save()); // while this thread holds the root
    }
    const std::string path = QZRegistry::GetFilePath();
    EXPECT_EQ(path, Path("config/Gavrona/registry.xml"));
    struct stat info
    {
    };
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The file is made readable and writable by its owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The change stays in memory only, so the Reload below discards it and the value reads 15
    // again.
    QZRegistry::Root()->SetAt("SceneAntialiasValue", "3"); // not saved
    ASSERT_TRUE(QZRegistry::Reload());
    EXPECT_EQ(QZRegistry::Root()->GetCount(), 3u);
    EXPECT_EQ(Value("SceneAntialiasValue"), "15");
    EXPECT_EQ(Value("IsSceneAntialias"), "true");
    // The UTF-16 text comes back as UTF-8 bytes: ü is C3 BC, and the emoji is F0 9F 98 80.
    EXPECT_EQ(Value("Schl\xC3\xBCssel <&>"), "Wert \"\xF0\x9F\x98\x80\"\n2");
}

TEST_F(QZRegistryTest, SaveReportsFailure)
{
    QZRegistry::Root()->SetAt("IsSceneAntialias", "false");
    QZRegistry::SetSaveFails(true);
    EXPECT_FALSE(QZRegistry::Save());
    EXPECT_TRUE(LoggedFailure());
    // The switch is cleared here so that the second failure can only come from the path.
    QZRegistry::SetSaveFails(false);

    // A folder that cannot be made: a file stands where it should be.
    WriteBytes(Path("file"), "x");
    UseFile(Path("file/Gavrona/registry.xml"));
    // The records are cleared so that LoggedFailure below sees only the failure of this second
    // save.
    QZR::QZLogFile::GetInstance()->ClearRecords();
    QZRegistry::Root()->SetAt("IsSceneAntialias", "false");
    EXPECT_FALSE(QZRegistry::Save());
    EXPECT_TRUE(LoggedFailure());
}

TEST_F(QZRegistryTest, DamagedFileGivesAnEmptyStore)
{
    // The root element is never closed, so the file cannot be parsed.
    WriteBytes(Path("registry.xml"), "<GavronaRegistry><Value key=\"a\">1</Value>");
    ::setenv("GAVRONA_REGISTRY_FILE", Path("registry.xml").c_str(), 1);
    // A file that cannot be read makes Reload return false, log an error and leave an empty store.
    EXPECT_FALSE(QZRegistry::Reload());
    EXPECT_TRUE(LoggedFailure());
    EXPECT_EQ(QZRegistry::Root()->GetCount(), 0u);
}

TEST_F(QZRegistryTest, ThreadsWriteUnderTheLock)
{
    std::vector<std::thread> threads;
    // Each thread writes 100 keys named "t-i", so the 4 threads give 400 keys with no overlap.
    // Saves at i = 0, 25, 50 and 75 run while the other threads are still writing.
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [t]
            {
                for (int i = 0; i < 100; ++i)
                {
                    const std::string key = std::to_string(t) + "-" + std::to_string(i);
                    QZRegistry::Root()->SetAt(key.c_str(), "v");
                    if (i % 25 == 0)
                        QZRegistry::Save();
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(QZRegistry::Root()->GetCount(), 400u);
    ASSERT_TRUE(QZRegistry::Save());
    // The reload checks that the final save wrote all 400 keys, not only that they were in memory.
    ASSERT_TRUE(QZRegistry::Reload());
    EXPECT_EQ(QZRegistry::Root()->GetCount(), 400u);
}

} // namespace
