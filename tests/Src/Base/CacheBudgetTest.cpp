#include "LogRecords.h"
#include "TemporaryCacheRoot.h"

#include <Base/CacheBudget.h>
#include <KoToolkit/QZLogFile.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using PLTX::PltxUnicodeString;

namespace
{
constexpr uint64_t kLimit = 1000;

PltxUnicodeString text(const fs::path& path)
{
    return PltxUnicodeString(path.string().c_str());
}

void writeBytes(const fs::path& path, size_t bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
}

/// A cache root of its own with a bound of 1000 bytes and a settings folder inside it.
class CacheBudgetTest : public ::testing::Test
{
protected:
    CacheBudgetTest() { CacheBudget::Configure(kLimit, text(settings())); }
    ~CacheBudgetTest() override
    {
        CacheBudget::Configure(CacheBudget::kDefaultLimitBytes, PltxUnicodeString());
    }

    fs::path settings() const { return m_cache.root() / "settings"; }
    fs::path download(const std::string& name) const { return m_cache.root() / "server" / name; }

    /// Downloads `bytes` bytes to the named file as a fetch does; what Keep gives.
    bool land(const std::string& name, size_t bytes)
    {
        CacheBudget::Arrival arrival(text(download(name)));
        writeBytes(download(name), bytes);
        return arrival.Keep();
    }

    /// The named downloads that are still there.
    std::vector<std::string> kept(const std::vector<std::string>& names) const
    {
        std::vector<std::string> there;
        for (const std::string& name : names)
        {
            if (fs::exists(download(name)))
                there.push_back(name);
        }
        return there;
    }

    gavrona::testsupport::TemporaryCacheRoot m_cache;
};
} // namespace

// The least recently used downloads go first, a use counting as recent as a download, until the
// downloads fit again.
TEST_F(CacheBudgetTest, DownloadsPastTheBoundRemoveTheLeastRecentlyUsedFirst)
{
    ASSERT_TRUE(land("a", 300));
    ASSERT_TRUE(land("b", 300));
    ASSERT_TRUE(land("c", 300));
    EXPECT_EQ(CacheBudget::GetTally(), 900u);

    CacheBudget::Touch(text(download("a")));
    ASSERT_TRUE(land("d", 300));
    EXPECT_EQ(kept({"a", "b", "c", "d"}), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(CacheBudget::GetTally(), 900u);

    // A replacement counts only what it changes.
    ASSERT_TRUE(land("c", 100));
    EXPECT_EQ(CacheBudget::GetTally(), 700u);
}

// Files in use, the exports folder, the folder of "temp.xml", the settings folder and files still
// being written are neither counted nor removed.
TEST_F(CacheBudgetTest, WhatIsInUseOrNoDownloadStays)
{
    const fs::path root = m_cache.root();
    const std::vector<fs::path> neverCounted = {root / "exports" / "local" / "written.png",
                                                root / "Temp" / "temp.xml",
                                                settings() / "user.config",
                                                download("e.bmp.4242-1.part"),
                                                download(".gvtmp-4242-1-7")};
    for (const fs::path& file : neverCounted)
        writeBytes(file, 2000);

    ASSERT_TRUE(land("a", 300));
    ASSERT_TRUE(land("model/model.zip", 300));
    writeBytes(download("model/model.3ds"), 100);
    ASSERT_TRUE(land("b", 200));
    EXPECT_EQ(CacheBudget::GetTally(), 800u);
    {
        // A file being read, and a model's folder being read, stay; the next oldest go.
        const CacheBudget::Pin file(text(download("a")));
        const CacheBudget::Pin folder(text(download("model/")));
        ASSERT_TRUE(land("c", 400));
        EXPECT_EQ(kept({"a", "model/model.zip", "model/model.3ds", "b", "c"}),
                  (std::vector<std::string>{"a", "model/model.zip", "model/model.3ds", "c"}));
    }
    for (const fs::path& file : neverCounted)
    {
        SCOPED_TRACE(file.string());
        EXPECT_EQ(fs::file_size(file), 2000u);
    }
    // Unpinned, they go like any other download.
    ASSERT_TRUE(land("d", 700));
    EXPECT_EQ(kept({"a", "model/model.zip", "model/model.3ds", "c", "d"}),
              (std::vector<std::string>{"d"}));
    EXPECT_EQ(CacheBudget::GetTally(), 700u);
}

// A download larger than the bound is not kept, whatever it would have replaced, and leaves a
// record; what was there stays. A file outside the cache root is none of the bound's business.
TEST_F(CacheBudgetTest, ADownloadLargerThanTheBoundIsRefused)
{
    ASSERT_TRUE(land("a", 300));
    ASSERT_TRUE(land("big", 200));
    QZR::QZLogFile::GetInstance()->ClearRecords();
    EXPECT_FALSE(land("big", 1001));
    EXPECT_FALSE(fs::exists(download("big")));
    EXPECT_TRUE(gavrona::testsupport::LogHolds(
        "a download of 1001 bytes is larger than the maximum cache size of 1000 bytes"));
    EXPECT_EQ(kept({"a"}), (std::vector<std::string>{"a"}));
    EXPECT_EQ(CacheBudget::GetTally(), 300u);

    gavrona::testsupport::TemporaryFolder elsewhere("gavrona-elsewhere");
    const fs::path outside = elsewhere.path() / "big";
    CacheBudget::Arrival arrival(text(outside));
    writeBytes(outside, 5000);
    EXPECT_TRUE(arrival.Keep());
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_EQ(CacheBudget::GetTally(), 300u);
}

// The cache is walked once, when it has no tally, and then the tally moves with each download: a
// file put into the cache behind its back is found only by the walk that room for a download
// needs, which counts everything anew.
TEST_F(CacheBudgetTest, TheTallyMovesWithoutAWalkPerDownload)
{
    const auto makeOld = [](const fs::path& file)
    { fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1)); };
    writeBytes(download("before"), 100);
    makeOld(download("before"));
    EXPECT_FALSE(CacheBudget::GetTally());
    ASSERT_TRUE(land("a", 200));
    EXPECT_EQ(CacheBudget::GetTally(), 300u);

    writeBytes(download("behind"), 400);
    makeOld(download("behind"));
    ASSERT_TRUE(land("b", 100));
    EXPECT_EQ(CacheBudget::GetTally(), 400u);

    // 1100 by the tally; the walk finds 1500 and removes the two oldest.
    ASSERT_TRUE(land("c", 700));
    EXPECT_EQ(kept({"before", "behind", "a", "b", "c"}), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(CacheBudget::GetTally(), 1000u);
}

// Threads downloading at once keep one tally: afterwards the downloads fit, and the tally holds
// at least what they take (a download counted by a walk before its own pass is counted twice
// until the next walk, never missed).
TEST_F(CacheBudgetTest, ThreadsDownloadingAtOnceStayWithinTheBound)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [this, t]
            {
                for (int i = 0; i < 50; ++i)
                    land("t" + std::to_string(t) + "-" + std::to_string(i), 40);
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    uint64_t total = 0;
    for (const auto& entry : fs::directory_iterator(m_cache.root() / "server"))
        total += entry.file_size();
    EXPECT_LE(total, kLimit);
    ASSERT_TRUE(CacheBudget::GetTally());
    EXPECT_GE(*CacheBudget::GetTally(), total);
}
