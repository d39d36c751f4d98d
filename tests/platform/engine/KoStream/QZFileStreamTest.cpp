/*
 * Checks QZFileStream against real files in a fresh temporary folder: buffered writes read back
 * byte for byte, mixed reads and writes on one stream, emptying an existing file found by a
 * case-blind path, the failure values of a closed or misused stream, and the static switch that
 * makes Open fail. Each test opens, uses and closes its own stream objects, so no state passes
 * between tests except the static switch, which the last test sets and clears.
 */
#include "TempFolder.h"

#include <KoStream/QZFileStream.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using QZR::QZFileStream;

namespace
{
// Bytes of every value, longer than the stream buffer so the buffer fills several times.
std::vector<unsigned char> Pattern(size_t size)
{
    std::vector<unsigned char> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>((i * 7 + i / 256) % 256);
    return bytes;
}
} // namespace

class QZFileStreamTest : public TempFolderTest
{
};

TEST_F(QZFileStreamTest, WritesAndReadsBackEveryByte)
{
    // 20000 bytes against the 8192-byte buffer asked for below means the buffer must be emptied to
    // disk more than twice.
    const std::vector<unsigned char> bytes = Pattern(20000);
    {
        QZFileStream out;
        ASSERT_TRUE(out.Open(Path("profile.jpg"), QZR::QZStreamWrite, 8192));
        EXPECT_EQ(out.Save(bytes.data(), 5000), 5000u);
        // The first save leaves 5000 bytes buffered, so this one starts mid-buffer and crosses the
        // buffer's end twice before 20000 is reached.
        EXPECT_EQ(out.Save(bytes.data() + 5000, 15000), 15000u);
        // The length counts bytes still held in the buffer, not only those already written to
        // disk.
        EXPECT_EQ(out.GetLength(), 20000);
    } // closed by the destructor

    // Reading starts only after the writer's scope has ended, so its destructor has already closed
    // the file.
    QZFileStream in;
    ASSERT_TRUE(in.Open(Path("profile.jpg"), QZR::QZStreamRead, 8192));
    ASSERT_EQ(in.GetLength(), 20000);
    std::vector<unsigned char> back(20000);
    EXPECT_EQ(in.Load(back.data(), static_cast<uint32_t>(back.size())), 20000u);
    EXPECT_EQ(back, bytes);
    // A load at the end gives 0 bytes rather than failing, and only then is end-of-file reported.
    EXPECT_EQ(in.Load(back.data(), 10), 0u);
    EXPECT_TRUE(in.IsEOF());
}

TEST_F(QZFileStreamTest, ReadWriteKeepsTheFileAndSeeksBetweenAccesses)
{
    WriteFile("data.bin", "0123456789");
    QZFileStream stream;
    // Unlike QZStreamWrite, read-write keeps the existing ten bytes.
    ASSERT_TRUE(stream.Open(Path("data.bin"), QZR::QZStreamReadWrite));

    char buffer[4] = {};
    EXPECT_EQ(stream.Load(buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "01");
    // At position 2 this overwrites "23", which leaves the position at 4, so the next load gives
    // "45".
    EXPECT_EQ(stream.Save("ab", 2), 2u);   // straight after a read
    EXPECT_EQ(stream.Load(buffer, 2), 2u); // straight after a write
    EXPECT_EQ(std::string(buffer, 2), "45");
    // With origin 2 the offset counts from the end: 10 - 1 = 9, and Seek returns that new
    // position.
    EXPECT_EQ(stream.Seek(-1, 2), 9);
    // Writing at 9 replaces the final '9' and adds two bytes: 9 + 3 = 12, as the next line and the
    // final file contents show.
    EXPECT_EQ(stream.Save("XYZ", 3), 3u);
    EXPECT_EQ(stream.GetLength(), 12); // still buffered, yet counted
    // A resulting position below zero and an unknown origin value both give -1.
    EXPECT_EQ(stream.Seek(-1, 0), -1);
    EXPECT_EQ(stream.Seek(0, 7), -1);
    stream.Close();
    EXPECT_EQ(ReadFile("data.bin"), "01ab45678XYZ");

    // The same object can be opened again after Close; read-write creates a file that is missing.
    ASSERT_TRUE(stream.Open(Path("new.bin"), QZR::QZStreamReadWrite));
    EXPECT_EQ(stream.Save("n", 1), 1u);
    stream.Close();
    EXPECT_EQ(ReadFile("new.bin"), "n");
}

TEST_F(QZFileStreamTest, WriteEmptiesAnExistingFileAndFindsItsFolderWithoutCase)
{
    WriteFile("Cache/old.bin", "old contents");
    QZFileStream stream;
    // The folder on disk is "Cache" and the file is "old.bin", so both components are matched
    // without regard to case.
    ASSERT_TRUE(stream.Open(Path("cache/OLD.bin"), QZR::QZStreamWrite));
    EXPECT_EQ(stream.GetLength(), 0);
    EXPECT_EQ(stream.Save("new", 3), 3u);
    stream.Close();
    EXPECT_EQ(ReadFile("Cache/old.bin"), "new");
    // The case-blind lookup reused "Cache" and created no "cache" beside it.
    EXPECT_FALSE(OnDisk("cache"));
}

TEST_F(QZFileStreamTest, FailuresGiveFailureValues)
{
    WriteFile("file.bin", "abc");
    ASSERT_TRUE(std::filesystem::create_directory(Disk("folder")));
    struct Case
    {
        const char* name;
        const char* path;
        int direction;
    };
    const Case cases[] = {
        {"missing file", "missing.bin", QZR::QZStreamRead},
        {"folder", "folder", QZR::QZStreamRead},
        {"folder for writing", "folder", QZR::QZStreamWrite},
        {"missing folder", "no/such/file.bin", QZR::QZStreamWrite},
        {"unknown direction", "file.bin", 0},
        {"unknown direction", "file.bin", 9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QZFileStream stream;
        // A failed open must also leave the stream closed, which the next line checks.
        EXPECT_FALSE(stream.Open(Path(c.path), c.direction));
        EXPECT_FALSE(stream.IsOpen());
    }

    char buffer[8] = {};
    // This stream is never opened: sizes and positions come back as -1, byte counts as 0, and
    // Flush as false.
    QZFileStream closed;
    EXPECT_EQ(closed.GetLength(), -1);
    EXPECT_EQ(closed.GetPosition(), -1);
    EXPECT_EQ(closed.Seek(0, 0), -1);
    EXPECT_EQ(closed.Load(buffer, 8), 0u);
    EXPECT_EQ(closed.Save(buffer, 8), 0u);
    EXPECT_FALSE(closed.Flush());

    QZFileStream reader;
    ASSERT_TRUE(reader.Open(Path("file.bin"), QZR::QZStreamRead));
    // A stream opened for reading refuses writes, and the file is unchanged after Close.
    EXPECT_EQ(reader.Save("x", 1), 0u);
    // A null buffer loads nothing, even though the file has bytes to give.
    EXPECT_EQ(reader.Load(nullptr, 8), 0u);
    reader.Close();
    EXPECT_EQ(ReadFile("file.bin"), "abc");

    QZFileStream writer;
    ASSERT_TRUE(writer.Open(Path("other.bin"), QZR::QZStreamWrite));
    EXPECT_EQ(writer.Load(buffer, 8), 0u);
}

TEST_F(QZFileStreamTest, FailureSwitchMakesOpenFail)
{
    WriteFile("file.bin", "abc");
    // The switch is static, so it applies to every stream.
    QZFileStream::SetOpenFails(true);
    QZFileStream stream;
    const bool opened = stream.Open(Path("file.bin"), QZR::QZStreamRead);
    // The switch is cleared before any check, so no later open in this or another test is
    // affected.
    QZFileStream::SetOpenFails(false);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(stream.Open(Path("file.bin"), QZR::QZStreamRead));
}
