#include "tests/support/small_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kPage = 4096;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace

SmallFileSystem::SmallFileSystem(std::size_t bytes) {
    if (geteuid() != 0)
        return;
    std::string pattern = (fs::temp_directory_path() / "small-fs-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return;
    root_ = pattern;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    mounted_ = mount("tmpfs", root_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    if (!mounted_) {
        std::error_code ignored;
        fs::remove(root_, ignored);
    }
}

SmallFileSystem::~SmallFileSystem() {
    if (!mounted_)
        return;
    umount2(root_.c_str(), MNT_DETACH);
    std::error_code ignored;
    fs::remove(root_, ignored);
}

std::size_t SmallFileSystem::Free() const {
    struct statvfs info {};
    if (statvfs(root_.c_str(), &info) != 0)
        return 0;
    return static_cast<std::size_t>(info.f_bavail) * info.f_frsize;
}

bool SmallFileSystem::LeaveFree(std::size_t bytes) {
    const fs::path filler = root_ / "filler";
    std::error_code ignored;
    fs::remove(filler, ignored);
    const std::size_t free = Free();
    if (free < bytes)
        return false;
    const std::size_t fill = (free - bytes) / kPage * kPage;
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = fill == 0 || posix_fallocate(fd, 0, static_cast<off_t>(fill)) == 0;
    close(fd);
    return ok;
}

FullDiskRun SaveOverAHardLinkAtEveryFreeSpace(SmallFileSystem& disk, const std::string& earlier,
                                              const std::string& expected,
                                              const std::function<bool(const std::string&)>& save) {
    FullDiskRun run;
    const fs::path file = disk.Root() / "earlier";
    const fs::path link = disk.Root() / "link";
    // Enough: the new bytes twice (a staged copy and the rewrite) and the earlier ones.
    const std::size_t enough = 2 * expected.size() + earlier.size() + 4 * kPage;
    for (std::size_t free = 0; free <= enough; free += kPage) {
        std::error_code ignored;
        for (const fs::directory_entry& entry : fs::directory_iterator(disk.Root()))
            fs::remove(entry.path(), ignored);
        WriteAll(file, earlier);
        fs::create_hard_link(file, link);
        if (!disk.LeaveFree(free))
            break;
        SCOPED_TRACE("free space " + std::to_string(disk.Free()) + " bytes");
        const bool saved = save(link.string());
        const std::string through = ReadAll(link);
        EXPECT_EQ(ReadAll(file), through);
        if (saved) {
            ++run.saved;
            EXPECT_TRUE(through == expected) << "a save that worked left " << through.size()
                                             << " bytes, not the " << expected.size() << " saved";
        } else {
            ++run.failed;
            EXPECT_TRUE(through == earlier) << "a failed save left " << through.size()
                                            << " bytes, not the " << earlier.size() << " there";
        }
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(disk.Root()))
            names.insert(entry.path().filename().string());
        EXPECT_EQ(names, (std::set<std::string>{"earlier", "link", "filler"}));
    }
    return run;
}
