#include "platform/sys/pseudo_file_system.h"

#include <sys/vfs.h>

#include <cstdint>
#include <string_view>

namespace {

// By path: the places the kernel's file systems are mounted. /dev is a devtmpfs, which
// statfs cannot tell from an ordinary tmpfs.
bool UnderKernelFolder(std::string_view path) {
    for (const std::string_view folder : {"/proc", "/sys", "/dev"}) {
        if (path.substr(0, folder.size()) == folder &&
            (path.size() == folder.size() || path[folder.size()] == '/'))
            return true;
    }
    return false;
}

// By file system kind, for the same file systems mounted elsewhere (a chroot's /proc, a
// second /sys). The numbers are the kernel's magic numbers of these kinds.
bool IsPseudoKind(std::uint64_t type) {
    constexpr std::uint64_t kKinds[] = {
        0x9fa0,      // proc
        0x62656572,  // sysfs
        0x1cd1,      // devpts
        0x64626720,  // debugfs
        0x74726163,  // tracefs
        0x73636673,  // securityfs
        0x27e0eb,    // cgroup
        0x63677270,  // cgroup2
        0xcafe4a11,  // bpf
        0x6165676c,  // pstore
        0x62656570,  // configfs
        0x19800202,  // mqueue
        0x65735543,  // fusectl
        0x42494e4d,  // binfmt_misc
        0x6e736673,  // nsfs
    };
    for (const std::uint64_t kind : kKinds) {
        if (type == kind)
            return true;
    }
    return false;
}

// The nearest folder of path that exists, so that a file name not yet written is judged by
// the folder it would go into.
bool StatNearestExisting(std::string path, struct statfs& info) {
    while (!path.empty()) {
        if (::statfs(path.c_str(), &info) == 0)
            return true;
        const std::size_t slash = path.find_last_of('/');
        if (slash == std::string::npos)
            return ::statfs(".", &info) == 0;
        path.resize(slash == 0 ? 1 : slash);
        if (path == "/")
            return ::statfs("/", &info) == 0;
    }
    return false;
}

}  // namespace

bool IsOnPseudoFileSystem(const std::string& path) {
    if (UnderKernelFolder(path))
        return true;
    struct statfs info {};
    if (!StatNearestExisting(path, info))
        return false;
    return IsPseudoKind(static_cast<std::uint64_t>(info.f_type));
}
