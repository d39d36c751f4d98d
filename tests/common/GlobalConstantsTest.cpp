/*
 * Checks the starting values of the process-wide globals and that the cache key dictionary keeps
 * every write when four threads use it at once. The cache path starts as "default", the downloads
 * folder is a relative path, and the model and vector cache index file names are equal.
 */
#include <GlobalConstants.h>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

TEST(GlobalConstants, ProcessWideStateBeforeAnyElement)
{
    EXPECT_EQ(PLTX::PltxUnicodeString("default"), g_strCachePath.Get());
    EXPECT_TRUE(g_strTempSettingsFile.Get().IsEmpty());
    EXPECT_TRUE(g_listModelExtensions.Get().IsEmpty());
    EXPECT_TRUE(g_listImageExtensions.Get().IsEmpty());
    EXPECT_EQ(0, g_dictCacheAccessKeys.Get().GetCount());
    EXPECT_EQ(PLTX::PltxUnicodeString("./resource/downloads/"), g_strDownloadsFolder);
    EXPECT_EQ(g_strModelCacheIndexFile, g_strVectorCacheIndexFile);
}

TEST(GlobalConstants, KeyDictionaryIsSafeAcrossThreads)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [t]
            {
                for (int i = 0; i < 200; ++i)
                {
                    // Thread t writes keys t*1000 to t*1000+199, so the four threads never share a
                    // key.
                    const auto key =
                        PLTX::PltxUnicodeString::From(static_cast<long long>(t * 1000 + i));
                    // Each update runs inside With, so every access to the shared dictionary goes
                    // through that accessor.
                    g_dictCacheAccessKeys.With([&](auto& dict) { dict.SetAt(key, key); });
                    PLTX::PltxUnicodeString value;
                    g_dictCacheAccessKeys.With([&](auto& dict) { return dict.Lookup(key, value); });
                }
            });
    }
    for (auto& thread : threads)
        thread.join();
    // 4 threads × 200 distinct keys gives 800 entries, and any write lost to a race would lower
    // the count.
    EXPECT_EQ(800, g_dictCacheAccessKeys.Get().GetCount());
    // The dictionary lives for the whole process, so it is emptied here to leave no keys for later
    // tests.
    g_dictCacheAccessKeys.With([](auto& dict) { dict.RemoveAll(); });
}
