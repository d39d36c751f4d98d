#pragma once

#include <KoToolkit/QZLogFile.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

// A fresh folder under the temporary folder, removed with everything in it at the end of the
// test; the engine log's kept records are cleared at the start.
class TempFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kotoolkit-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        QZR::QZLogFile::GetInstance()->ClearRecords();
    }

    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    std::string Path(const std::string& name) const { return m_root + "/" + name; }

    static void WriteBytes(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    static std::string ReadBytes(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    // Whether the log kept a record at level 400 or above since the test began.
    static bool LoggedFailure()
    {
        for (const auto& record : QZR::QZLogFile::GetInstance()->GetRecords())
        {
            if (record.level >= 400)
                return true;
        }
        return false;
    }

    std::string m_root;
};
