#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

// A file system of a few KiB (tmpfs), mounted for one test, to be filled up on purpose: the
// only way to see what a save does when the disk fills part way through it. Mounting needs the
// superuser; elsewhere Mounted() is false and the test skips.
class SmallFileSystem {
  public:
    explicit SmallFileSystem(std::size_t bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return mounted_; }
    const std::filesystem::path& Root() const { return root_; }
    // Makes (or remakes) a filler file so that about `bytes` stay free (in whole pages); false
    // when that much is not free.
    bool LeaveFree(std::size_t bytes);
    std::size_t Free() const;

  private:
    std::filesystem::path root_;
    bool mounted_ = false;
};

// Saves over a file with two names (a hard link, so the save writes it in place) at every
// amount of free space from none to enough, in steps of a page: before each save the file holds
// `earlier`, and save(path) writes to the link's path. After each, the file (read through both
// names) must hold either `earlier` (a failed save) or `expected` whole (a save that worked),
// and nothing else is left on the file system. Returns how many saves worked and failed, so
// that a test can check both cases were reached.
struct FullDiskRun {
    int saved = 0;
    int failed = 0;
};
FullDiskRun SaveOverAHardLinkAtEveryFreeSpace(SmallFileSystem& disk, const std::string& earlier,
                                              const std::string& expected,
                                              const std::function<bool(const std::string&)>& save);
