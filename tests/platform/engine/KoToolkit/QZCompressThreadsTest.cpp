#include "SystemSupport.h"
#include "ZipArchives.h"

#include <KoToolkit/QZCompress.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace
{
namespace fs = std::filesystem;

std::string readWhole(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Archives of the model fetches and of the map reader are unpacked on several threads at once,
// each archive in a folder of its own: every one unpacks whole, and (under the thread checker)
// nothing the threads share is touched by two at once.
TEST(QZCompressThreads, ArchivesUnpackOnSeveralThreadsAtOnce)
{
    gavrona::testsupport::TemporaryFolder top("gavrona-unzip-threads");
    ASSERT_TRUE(top.ok());
    constexpr int kThreads = 4;
    constexpr int kArchivesEach = 6;
    const gavrona::testsupport::ZipEntries entries = {
        {"model.3ds", std::string(4000, 'm')},
        {"textures/skin.png", std::string(300, 't')},
    };
    std::vector<std::string> archives;
    for (int i = 0; i < kThreads * kArchivesEach; ++i)
    {
        const fs::path folder = top.path() / ("a" + std::to_string(i));
        fs::create_directories(folder);
        archives.push_back((folder / "pack.zip").string());
        ASSERT_TRUE(gavrona::testsupport::writeZip(archives.back(), entries));
    }
    std::vector<int> unpacked(archives.size(), 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                for (int i = t; i < static_cast<int>(archives.size()); i += kThreads)
                    unpacked[i] = QZR::QZCompress::MiniUnZip(
                        PLTX::PltxUnicodeString(archives[i].c_str()), true);
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (size_t i = 0; i < archives.size(); ++i)
    {
        SCOPED_TRACE(archives[i]);
        EXPECT_TRUE(unpacked[i]);
        const fs::path folder = fs::path(archives[i]).parent_path();
        for (const auto& [name, content] : entries)
            EXPECT_EQ(content, readWhole(folder / name)) << name;
    }
}
} // namespace
