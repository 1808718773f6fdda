#include "platform/sys/pseudo_file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

struct PathCase {
    const char* path;
    bool pseudo;
};

// Files, folders and names not yet written, inside and beside the kernel's folders.
constexpr PathCase kCases[] = {
    {"/proc", true},
    {"/proc/", true},
    {"/proc/kmsg", true},
    {"/proc/self/fd", true},
    {"/proc/no such folder/clock.TVL", true},
    {"/sys", true},
    {"/sys/kernel", true},
    {"/dev", true},
    {"/dev/shm", true},
    {"/dev/null", true},
    {"/", false},
    {"/usr/share", false},
    {"/procedures/clock.TVL", false},
    {"/system", false},
    {"/devices/x", false},
    {"", false},
};

TEST(PseudoFileSystem, KernelFoldersAndWhatLiesUnderThemArePseudo) {
    for (const PathCase& c : kCases)
        EXPECT_EQ(IsOnPseudoFileSystem(c.path), c.pseudo) << c.path;
}

TEST(PseudoFileSystem, OrdinaryFoldersAndNamesNotYetWrittenAreNot) {
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    EXPECT_FALSE(IsOnPseudoFileSystem(temp.string()));
    EXPECT_FALSE(IsOnPseudoFileSystem((temp / "not written" / "clock.TVL").string()));
    EXPECT_FALSE(IsOnPseudoFileSystem(std::filesystem::current_path().string()));
}

// The kernel's file systems are known by their kind wherever they are reached, also through a
// path that does not start with their usual folder.
TEST(PseudoFileSystem, KindCountsAlsoOutsideTheUsualFolders) {
    std::error_code error;
    const std::filesystem::path link =
        std::filesystem::temp_directory_path() / "pseudo_fs_test_proc";
    std::filesystem::remove(link, error);
    std::filesystem::create_directory_symlink("/proc", link, error);
    if (error)
        GTEST_SKIP() << "cannot make a link: " << error.message();
    EXPECT_TRUE(IsOnPseudoFileSystem(link.string()));
    EXPECT_TRUE(IsOnPseudoFileSystem((link / "self").string()));
    std::filesystem::remove(link, error);
}

}  // namespace
