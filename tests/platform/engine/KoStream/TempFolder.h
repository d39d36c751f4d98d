/*
 * Helpers for the fixture: Path gives engine text for calls to the code under test, and Disk gives
 * the same spelling as std::string for comparisons and std::filesystem. WriteFile, ReadFile and
 * OnDisk work on disk directly, without the code under test, so the tests can make and check
 * changes behind its back.
 */
#pragma once

#include "SystemSupport.h"

#include <KoBase/PltxUnicodeString.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

// A fresh folder under the temporary folder, removed with everything in it at the end.
class TempFolderTest : public ::testing::Test
{
protected:
    // If the folder could not be made, the test stops before any helper is used.
    void SetUp() override { ASSERT_TRUE(m_folder.ok()); }

    // Path under the folder, as engine text.
    PLTX::PltxUnicodeString Path(const std::string& relative) const
    {
        return PLTX::PltxUnicodeString((m_root + relative).c_str());
    }

    std::string Disk(const std::string& relative) const { return m_root + relative; }

    void WriteFile(const std::string& relative, const std::string& content) const
    {
        // Any missing parent folders are made first, so a nested relative path can be written in
        // one call.
        std::filesystem::create_directories(std::filesystem::path(Disk(relative)).parent_path());
        std::ofstream(Disk(relative), std::ios::binary) << content;
    }

    std::string ReadFile(const std::string& relative) const
    {
        std::ifstream in(Disk(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool OnDisk(const std::string& relative) const
    {
        std::error_code ec;
        // symlink_status counts a dangling link as present and does not follow links. The
        // error_code overload gives false instead of throwing.
        return std::filesystem::exists(std::filesystem::symlink_status(Disk(relative), ec));
    }

private:
    gavrona::testsupport::TemporaryFolder m_folder{"kostream"};

protected:
    // Declared after m_folder and so initialized after it, which means the folder's path is ready;
    // the trailing separator lets relative paths be appended directly.
    const std::string m_root = m_folder.path().string() + "/";
};
