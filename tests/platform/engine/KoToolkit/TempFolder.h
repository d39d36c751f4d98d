#pragma once

#include "SystemSupport.h"

#include <KoToolkit/QZLogFile.h>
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
        ASSERT_TRUE(m_folder.ok());
        QZR::QZLogFile::GetInstance()->ClearRecords();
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

private:
    gavrona::testsupport::TemporaryFolder m_folder{"kotoolkit"};

protected:
    const std::string m_root = m_folder.path().string();
};
