#include "platform/sys/replacing_file_writer.h"
#include "platform/sys/temporary_cleanup.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <grp.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/platform/sys/file_folder.h"
#include "tests/support/small_file_system.h"

namespace {

using namespace file_test;

TEST_F(FileFolder, ReplacingWriterReplacesTheTargetOnlyOnCommit) {
    WriteWhole(dir_ / "pic.bmp", "old");
    auto writer = ReplacingFileWriter::Create(Path("pic.bmp"));
    ASSERT_NE(writer, nullptr);
    EXPECT_TRUE(writer->Write("new contents", 12));
    EXPECT_EQ(writer->Length(), 12);
    // Until the commit the target holds its old bytes, and the temporary sits beside it.
    EXPECT_EQ(ReadWhole(dir_ / "pic.bmp"), "old");
    EXPECT_EQ(fs::path(writer->TemporaryPath()).parent_path(), dir_);
    EXPECT_EQ(Entries().size(), 2u);

    EXPECT_TRUE(writer->Commit());
    EXPECT_EQ(ReadWhole(dir_ / "pic.bmp"), "new contents");
    EXPECT_EQ(Entries(), std::vector<std::string>{"pic.bmp"});
    EXPECT_FALSE(writer->Write("more", 4));
    EXPECT_FALSE(writer->Commit());
}

TEST_F(FileFolder, ReplacingWriterWithoutCommitLeavesTheTargetAndNoTemporary) {
    WriteWhole(dir_ / "pic.bmp", "old");
    {
        auto writer = ReplacingFileWriter::Create(Path("pic.bmp"));
        ASSERT_NE(writer, nullptr);
        EXPECT_TRUE(writer->Write("half", 4));
    }
    EXPECT_EQ(ReadWhole(dir_ / "pic.bmp"), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"pic.bmp"});

    {
        auto writer = ReplacingFileWriter::Create(Path("new.bmp"));
        ASSERT_NE(writer, nullptr);
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"pic.bmp"});
}

TEST_F(FileFolder, ReplacingWriterCreatesANewFileWithTheUsualPermissions) {
    auto writer = ReplacingFileWriter::Create(Path("new.bmp"));
    ASSERT_NE(writer, nullptr);
    EXPECT_TRUE(writer->Write("x", 1));
    EXPECT_TRUE(writer->Commit());
    const mode_t mask = umask(0);
    umask(mask);
    struct stat info;
    ASSERT_EQ(stat(Path("new.bmp").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST_F(FileFolder, ReplacingWriterKeepsTheTargetsPermissions) {
    WriteWhole(dir_ / "pic.bmp", "old");
    ASSERT_EQ(chmod(Path("pic.bmp").c_str(), 0640), 0);
    auto writer = ReplacingFileWriter::Create(Path("pic.bmp"));
    ASSERT_NE(writer, nullptr);
    EXPECT_TRUE(writer->Commit());
    struct stat info;
    ASSERT_EQ(stat(Path("pic.bmp").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(FileFolder, ReplacingWriterRefusesWhatCannotBeWritten) {
    EXPECT_EQ(ReplacingFileWriter::Create(Path("missing/pic.bmp")), nullptr);
    EXPECT_EQ(ReplacingFileWriter::Create(dir_.string()), nullptr);
    EXPECT_EQ(ReplacingFileWriter::Create(Path("")), nullptr);  // a folder name, no file
    if (geteuid() != 0) {  // permissions do not bind the superuser
        WriteWhole(dir_ / "locked.bmp", "old");
        ASSERT_EQ(chmod(Path("locked.bmp").c_str(), 0444), 0);
        EXPECT_EQ(ReplacingFileWriter::Create(Path("locked.bmp")), nullptr);
        EXPECT_EQ(ReadWhole(dir_ / "locked.bmp"), "old");
    }
    EXPECT_EQ(Entries().size(), geteuid() != 0 ? 1u : 0u);
}

TEST_F(FileFolder, ReplacingWriterWhoseRenameFailsRemovesItsTemporary) {
    auto writer = ReplacingFileWriter::Create(Path("pic.bmp"));
    ASSERT_NE(writer, nullptr);
    EXPECT_TRUE(writer->Write("x", 1));
    // A folder appears under the target's name: the rename cannot replace it.
    fs::create_directory(dir_ / "pic.bmp");
    fs::create_directory(dir_ / "pic.bmp" / "inside");
    EXPECT_FALSE(writer->Commit());
    EXPECT_TRUE(fs::is_directory(dir_ / "pic.bmp"));
    EXPECT_EQ(Entries(), std::vector<std::string>{"pic.bmp"});
}

TEST_F(FileFolder, ReplacingWriterReplacesTheFileALinkNamesAndKeepsTheLink) {
    fs::create_directory(dir_ / "pictures");
    WriteWhole(dir_ / "pictures" / "real.bmp", "old");
    ASSERT_EQ(chmod(Path("pictures/real.bmp").c_str(), 0640), 0);
    fs::create_symlink("pictures/real.bmp", dir_ / "link.bmp");  // relative to the link's folder
    fs::create_symlink("link.bmp", dir_ / "link2.bmp");          // a chain of two

    auto writer = ReplacingFileWriter::Create(Path("link2.bmp"));
    ASSERT_NE(writer, nullptr);
    EXPECT_FALSE(writer->WritesInPlace());
    EXPECT_EQ(fs::path(writer->TemporaryPath()).parent_path(), dir_ / "pictures");
    EXPECT_TRUE(writer->Write("new", 3));
    EXPECT_TRUE(writer->Commit());

    EXPECT_TRUE(fs::is_symlink(dir_ / "link.bmp"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "link2.bmp"));
    EXPECT_EQ(fs::read_symlink(dir_ / "link.bmp"), "pictures/real.bmp");
    EXPECT_EQ(ReadWhole(dir_ / "pictures" / "real.bmp"), "new");
    EXPECT_EQ(ReadWhole(dir_ / "link2.bmp"), "new");
    struct stat info;
    ASSERT_EQ(stat(Path("pictures/real.bmp").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "pictures"), fs::directory_iterator()),
              1);
}

TEST_F(FileFolder, ReplacingWriterMakesTheFileADanglingLinkNames) {
    fs::create_symlink(dir_ / "later.bmp", dir_ / "link.bmp");  // absolute, to nothing yet
    auto writer = ReplacingFileWriter::Create(Path("link.bmp"));
    ASSERT_NE(writer, nullptr);
    EXPECT_TRUE(writer->Write("made", 4));
    EXPECT_TRUE(writer->Commit());
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.bmp"));
    EXPECT_EQ(ReadWhole(dir_ / "later.bmp"), "made");
}

TEST_F(FileFolder, ReplacingWriterRefusesALoopOfLinks) {
    fs::create_symlink("b.bmp", dir_ / "a.bmp");
    fs::create_symlink("a.bmp", dir_ / "b.bmp");
    EXPECT_EQ(ReplacingFileWriter::Create(Path("a.bmp")), nullptr);
    EXPECT_EQ(Entries().size(), 2u);
}

// A FIFO is written in place, not replaced by a file: what is written comes out at the other
// end, and the FIFO stays.
TEST_F(FileFolder, ReplacingWriterWritesAFifoInPlace) {
    ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
    // A reader that is already there, so that opening for writing does not wait; the bytes
    // stay in the pipe until read below.
    const int reader = open(Path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    auto writer = ReplacingFileWriter::Create(Path("pipe"));
    ASSERT_NE(writer, nullptr);
    EXPECT_TRUE(writer->WritesInPlace());
    EXPECT_TRUE(writer->TemporaryPath().empty());
    EXPECT_TRUE(writer->Write("through the pipe", 16));
    EXPECT_TRUE(writer->Commit());

    char buffer[64] = {};
    const ssize_t n = read(reader, buffer, sizeof buffer);
    close(reader);
    EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), "through the pipe");
    struct stat info;
    ASSERT_EQ(lstat(Path("pipe").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(Entries(), std::vector<std::string>{"pipe"});
}

// --- keeping what the user had ------------------------------------------------------------------

struct stat StatOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info;
}

bool Save(const std::string& path, std::string_view text) {
    auto writer = ReplacingFileWriter::Create(path);
    return writer && writer->Write(text.data(), text.size()) && writer->Commit();
}

// A second link makes the file one that renaming would split from its twin: it is written in
// place, through a temporary made first, so both names see the new bytes.
TEST_F(FileFolder, ReplacingWriterWritesAFileWithSeveralLinksInPlace) {
    WriteWhole(dir_ / "pic.bmp", "old content");
    ASSERT_EQ(link(Path("pic.bmp").c_str(), Path("twin.bmp").c_str()), 0);
    const ino_t inode = StatOf(Path("pic.bmp")).st_ino;
    {
        auto writer = ReplacingFileWriter::Create(Path("pic.bmp"));
        ASSERT_NE(writer, nullptr);
        EXPECT_TRUE(writer->WritesInPlace());
        EXPECT_FALSE(writer->TemporaryPath().empty());
        EXPECT_TRUE(writer->Write("new", 3));
        // Until the commit the file keeps its content.
        EXPECT_EQ(ReadWhole(dir_ / "twin.bmp"), "old content");
        EXPECT_TRUE(writer->Commit());
    }
    EXPECT_EQ(ReadWhole(dir_ / "pic.bmp"), "new");
    EXPECT_EQ(ReadWhole(dir_ / "twin.bmp"), "new");
    EXPECT_EQ(StatOf(Path("pic.bmp")).st_ino, inode);
    EXPECT_EQ(Entries().size(), 2u);

    // A write that fails before the commit leaves the earlier content.
    {
        auto writer = ReplacingFileWriter::Create(Path("pic.bmp"));
        ASSERT_NE(writer, nullptr);
        EXPECT_TRUE(writer->Write("half", 4));
    }
    EXPECT_EQ(ReadWhole(dir_ / "twin.bmp"), "new");
    EXPECT_EQ(Entries().size(), 2u);
}

TEST_F(FileFolder, ReplacingWriterDropsTheSetIdBitsOfTheFileItReplaces) {
    WriteWhole(dir_ / "tool", "old");
    ASSERT_EQ(chmod(Path("tool").c_str(), 06750), 0);
    ASSERT_TRUE(Save(Path("tool"), "new"));
    EXPECT_EQ(StatOf(Path("tool")).st_mode & 07777, 0750u);
}

// Names of 255 bytes, the system's limit: the temporary's name is shortened, not the file's.
TEST_F(FileFolder, ReplacingWriterSavesNamesOfTheLongestLength) {
    const std::string name(255 - 4, 'n');
    for (const std::string& file : {name + ".bmp", name.substr(0, 249) + "\xC3\xA9.bmp"}) {
        ASSERT_TRUE(Save((dir_ / file).string(), "first")) << file.size();
        ASSERT_TRUE(Save((dir_ / file).string(), "second")) << file.size();
        EXPECT_EQ(ReadWhole(dir_ / file), "second");
    }
    EXPECT_EQ(Entries().size(), 2u);
}

// Stopped by a signal while writing, a program that asked for it removes its temporary; the
// earlier file stays as it was.
TEST_F(FileFolder, ATemporaryIsRemovedWhenTheProgramIsStoppedBySignal) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        WriteWhole(dir_ / "pic.bmp", "earlier");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RemoveTemporariesOnTerminationSignals();
            auto writer = ReplacingFileWriter::Create(Path("pic.bmp"));
            if (writer && writer->Write("partial", 7))
                raise(signal);
            _exit(3);  // not reached when the signal ends the process
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
        EXPECT_EQ(Entries(), std::vector<std::string>{"pic.bmp"}) << signal;
        EXPECT_EQ(ReadWhole(dir_ / "pic.bmp"), "earlier");
    }
}

// A signal that comes between a temporary's making and its registration waits until the
// temporary is registered, and then removes it: no moment leaves one behind.
TEST_F(FileFolder, ASignalWhileATemporaryIsMadeWaitsUntilItIsRegistered) {
    const std::string path = Path(".made~1.tmp");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RemoveTemporariesOnTerminationSignals();
        {
            const TerminationSignalsHeld held;
            WriteWhole(path, "made");
            raise(SIGTERM);  // held back: the process goes on
            if (!std::filesystem::exists(path))
                _exit(4);
            RegisterTemporary(path.c_str());
        }
        _exit(3);  // not reached: the signal comes as the hold ends
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(Entries().empty());
}

// A process killed outright leaves its temporary; the next save to the same name removes it,
// and leaves alone what is not such a leftover.
TEST_F(FileFolder, TheNextSaveRemovesTheTemporaryOfAKilledProcess) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto writer = ReplacingFileWriter::Create(Path("pic.bmp"));
        if (writer && writer->Write("partial", 7))
            raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(Entries().size(), 1u);
    const std::string leftover = Entries()[0];
    EXPECT_EQ(leftover.rfind(".pic.bmp~" + std::to_string(child) + ".", 0), 0u) << leftover;

    // Not leftovers: a temporary of a running process (this one's parent), and another file's.
    const std::string running = ".pic.bmp~" + std::to_string(getppid()) + ".aB3dE9";
    WriteWhole(dir_ / running, "in use");
    WriteWhole(dir_ / (".other.bmp~" + std::to_string(child) + ".aB3dE9"), "other");
    ASSERT_TRUE(Save(Path("pic.bmp"), "saved"));
    std::vector<std::string> entries = Entries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{".other.bmp~" + std::to_string(child) + ".aB3dE9",
                                                 running, "pic.bmp"}));
}

// Runs body as another user (nobody) in a child process; its result is the child's. Skipped
// when this process cannot change its user.
#define AS_NOBODY(body)                                                                    \
    do {                                                                                   \
        if (geteuid() != 0)                                                                \
            GTEST_SKIP() << "needs the superuser to act as another user";                  \
        const pid_t child = fork();                                                        \
        ASSERT_GE(child, 0);                                                               \
        if (child == 0) {                                                                  \
            if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 || \
                setresuid(kNobody, kNobody, kNobody) != 0)                                 \
                _exit(2);                                                                  \
            _exit((body) ? 0 : 1);                                                         \
        }                                                                                  \
        int status = 0;                                                                    \
        ASSERT_EQ(waitpid(child, &status, 0), child);                                      \
        ASSERT_TRUE(WIFEXITED(status));                                                    \
        EXPECT_EQ(WEXITSTATUS(status), 0);                                                 \
    } while (false)

constexpr uid_t kNobody = 65534;

// The superuser saving a file of another user keeps its owner, group, mode (less the set-id
// bits) and inode, and its hard link sees the new bytes.
TEST_F(FileFolder, SavingAnotherUsersFileKeepsItsOwnerGroupModeAndLinks) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs the superuser to own files as another user";
    WriteWhole(dir_ / "theirs.bmp", "their content, longer than the new");
    ASSERT_EQ(chown(Path("theirs.bmp").c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chmod(Path("theirs.bmp").c_str(), 06754), 0);
    ASSERT_EQ(link(Path("theirs.bmp").c_str(), Path("link.bmp").c_str()), 0);
    const struct stat before = StatOf(Path("theirs.bmp"));
    ASSERT_TRUE(Save(Path("theirs.bmp"), "new"));
    const struct stat after = StatOf(Path("theirs.bmp"));
    EXPECT_EQ(after.st_uid, kNobody);
    EXPECT_EQ(after.st_gid, kNobody);
    EXPECT_EQ(after.st_mode & 07777, 0754u);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(ReadWhole(dir_ / "link.bmp"), "new");
    EXPECT_EQ(Entries().size(), 2u);
}

// A writable file in a folder where the user may not create files is saved in place; a new
// file there still cannot be made.
TEST_F(FileFolder, AWritableFileInAReadOnlyFolderCanBeSaved) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs the superuser to act as another user";
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    fs::create_directory(dir_ / "shared");
    WriteWhole(dir_ / "shared" / "pic.bmp", "old");
    ASSERT_EQ(chown(Path("shared/pic.bmp").c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chmod(Path("shared").c_str(), 0755), 0);  // the owner's (root's), read-only to others
    const std::string path = Path("shared/pic.bmp");
    const std::string other = Path("shared/new.bmp");
    AS_NOBODY(Save(path, "saved by nobody") && !ReplacingFileWriter::Create(other));
    EXPECT_EQ(ReadWhole(dir_ / "shared" / "pic.bmp"), "saved by nobody");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "shared"), fs::directory_iterator()), 1);
}

}  // namespace

// A file written in place (it has two names) on a disk that fills up: at every amount of free
// space the file holds its earlier bytes or the new ones whole, never a mix. Space for the new
// length is reserved before the first byte is overwritten, and the earlier content is kept
// aside to be put back.
TEST(ReplacingFileWriterFullDisk, AFailedWriteInPlaceLeavesTheEarlierBytes) {
    SmallFileSystem disk(64 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "needs the superuser, to mount a small file system";
    const std::string earlier(7800, 'e');
    std::string expected;
    for (int i = 0; i < 1500; ++i)
        expected += "line " + std::to_string(i) + "\n";
    const FullDiskRun run =
        SaveOverAHardLinkAtEveryFreeSpace(disk, earlier, expected, [&](const std::string& path) {
            std::unique_ptr<ReplacingFileWriter> writer = ReplacingFileWriter::Create(path);
            return writer && writer->WritesInPlace() &&
                   writer->Write(expected.data(), expected.size()) && writer->Commit();
        });
    EXPECT_GT(run.failed, 0);
    EXPECT_GT(run.saved, 0);
}
