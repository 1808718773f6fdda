#include "platform/sys/file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/sys/file_folder.h"

namespace {

using namespace file_test;

TEST(MemoryFile, ReadsWritesAndSeeksLikeAFile) {
    MemoryFile file(Bytes("abcdef"));
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    EXPECT_EQ(file.Position(), 4);
    EXPECT_EQ(file.Read(buffer, 8), 2u);  // short at the end
    EXPECT_EQ(file.Read(buffer, 8), 0u);

    EXPECT_TRUE(file.Seek(-3, File::SeekOrigin::End));
    EXPECT_EQ(file.Position(), 3);
    EXPECT_TRUE(file.Seek(1, File::SeekOrigin::Current));
    EXPECT_TRUE(file.Write("XY", 2));
    EXPECT_EQ(file.Bytes(), Bytes("abcdXY"));

    EXPECT_FALSE(file.Seek(-1, File::SeekOrigin::Begin));
    EXPECT_EQ(file.Position(), 6);  // unchanged by the failed seek

    // Writing past the end fills the gap with zeros.
    EXPECT_TRUE(file.Seek(8, File::SeekOrigin::Begin));
    EXPECT_TRUE(file.Write("!", 1));
    EXPECT_EQ(file.Bytes(), (std::vector<std::uint8_t>{'a', 'b', 'c', 'd', 'X', 'Y', 0, 0, '!'}));
    EXPECT_EQ(file.Length(), 9);
}

TEST(MemoryFile, RefusesAWriteWhoseEndCannotBeHeld) {
    MemoryFile file;
    ASSERT_TRUE(file.Seek(INT64_MAX, File::SeekOrigin::Begin));
    EXPECT_FALSE(file.Seek(1, File::SeekOrigin::Current));
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_EQ(file.Length(), 0);
}

TEST_F(FileFolder, StdFileWritesThenReadsBackWithLengthAndSeek) {
    {
        auto out = StdFile::Create(Path("a.bin"));
        ASSERT_NE(out, nullptr);
        EXPECT_TRUE(out->Write("hello world", 11));
        EXPECT_EQ(out->Length(), 11);
        EXPECT_EQ(out->Position(), 11);
        EXPECT_TRUE(out->Close());
    }
    auto in = StdFile::Open(Path("a.bin"));
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->Length(), 11);
    EXPECT_EQ(in->Position(), 0);
    ASSERT_TRUE(in->Seek(6, File::SeekOrigin::Begin));
    char buffer[16] = {};
    EXPECT_EQ(in->Read(buffer, sizeof buffer), 5u);
    EXPECT_EQ(std::string(buffer, 5), "world");
    // A file opened for reading takes no writes, and closing reports that.
    EXPECT_FALSE(in->Write("x", 1));
    EXPECT_FALSE(in->Close());
}

TEST_F(FileFolder, StdFileCreateEmptiesAnExistingFile) {
    WriteWhole(dir_ / "a.bin", "old contents");
    auto out = StdFile::Create(Path("a.bin"));
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(out->Close());
    EXPECT_EQ(ReadWhole(dir_ / "a.bin"), "");
}

TEST_F(FileFolder, StdFileOpenRefusesMissingFilesAndFolders) {
    EXPECT_EQ(StdFile::Open(Path("missing.bmp")), nullptr);
    EXPECT_EQ(StdFile::Open(dir_.string()), nullptr);
    EXPECT_EQ(StdFile::Create(Path("no/such/folder.bmp")), nullptr);
}

// --- what may be opened for reading ---------------------------------------------------------

// Nothing waits: a FIFO without a writer is refused at once, as is a device unless the program
// allows character devices (the batch programs do, for /dev/stdin and the like).
TEST_F(FileFolder, StdFileOpenReadsRegularFilesAndOnlyAllowedDevices) {
    ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
    EXPECT_EQ(StdFile::Open(Path("pipe")), nullptr);
    EXPECT_EQ(StdFile::Open("/dev/null"), nullptr);
    StdFile::AllowCharacterDeviceInput(true);
    EXPECT_EQ(StdFile::Open(Path("pipe")), nullptr);
    auto device = StdFile::Open("/dev/null");
    StdFile::AllowCharacterDeviceInput(false);
    ASSERT_NE(device, nullptr);
    char byte;
    EXPECT_EQ(device->Read(&byte, 1), 0u);
    EXPECT_EQ(StdFile::Open("/dev/null"), nullptr);
}

}  // namespace
