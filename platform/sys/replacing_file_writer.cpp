#include "platform/sys/replacing_file_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/sys/temporary_cleanup.h"

namespace {

namespace fs = std::filesystem;

// Reserves the first size bytes of fd's file without changing its length (fallocate's
// FALLOC_FL_KEEP_SIZE). The browser build's file system has no such call and answers as a file
// system without it does: -1 with ENOSYS.
int ReserveRoom(int fd, off_t size) {
#ifdef __EMSCRIPTEN__
    (void)fd;
    (void)size;
    errno = ENOSYS;
    return -1;
#else
    return fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size);
#endif
}

// The permissions a newly created file gets: everyone may read and write, less the umask.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Where a chain of symbolic links ends: the path itself when it is no link, otherwise the
// file the last link names, which need not exist. A relative link is read from its own folder.
// After 40 links (the system's own limit) the chain is taken to loop, and the path returned
// is still a link, which the caller's stat refuses.
std::filesystem::path FollowLinks(std::filesystem::path path) {
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)))
            return path;
        const std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error)
            return path;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

constexpr mode_t kSetIdBits = S_ISUID | S_ISGID;
// A temporary's name: the stem (from the target's name), the process id, and mkstemp's six
// letters and digits.
constexpr char kStemEnd = '~';
constexpr std::string_view kUniqueSuffix = ".XXXXXX";
constexpr std::size_t kPidDigits = 10;  // the most a process id can take
constexpr std::size_t kHashChars = 17;  // '#' and 16 hex digits

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// FNV-1a, 64 bits: a short stand-in for a name too long to repeat.
std::uint64_t NameHash(std::string_view name) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return hash;
}

// The longest name the folder allows; 255 where it cannot tell.
std::size_t NameMax(const fs::path& folder) {
    const long max = pathconf(folder.c_str(), _PC_NAME_MAX);
    return max > 0 ? static_cast<std::size_t>(max) : 255;
}

// The part of a temporary's name that the target's name decides: ".NAME~"; or, where the whole
// temporary's name would be longer than the folder allows, the start of NAME (cut between
// characters), '#' and a hash of the whole name, so that each target keeps stems of its own.
// The stems are appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "." + name.
std::string TemporaryStem(const std::string& name, std::size_t nameMax) {
    const std::size_t fixed = 2 + kPidDigits + kUniqueSuffix.size();  // '.', '~', id, letters
    std::string stem(1, '.');
    if (fixed + name.size() <= nameMax)
        return stem.append(name).append(1, kStemEnd);
    const std::size_t room = nameMax > fixed + kHashChars ? nameMax - fixed - kHashChars : 0;
    std::size_t cut = std::min(room, name.size());
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;  // not inside a UTF-8 sequence
    char hash[kHashChars + 1];
    std::snprintf(hash, sizeof hash, "#%016llx", static_cast<unsigned long long>(NameHash(name)));
    return stem.append(name, 0, cut).append(hash).append(1, kStemEnd);
}

// True for the "PID.XXXXXX" end of a temporary's name whose process no longer runs.
bool IsLeftoverOfEndedProcess(std::string_view rest) {
    const std::size_t dot = rest.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot > kPidDigits ||
        rest.size() != dot + kUniqueSuffix.size())
        return false;
    long long pid = 0;
    for (const char c : rest.substr(0, dot)) {
        if (c < '0' || c > '9')
            return false;
        pid = pid * 10 + (c - '0');
    }
    for (const char c : rest.substr(dot + 1)) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    }
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max() || pid == getpid())
        return false;
    return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes the temporaries with this stem that killed processes left in the folder; only regular
// files of this user, which it could have left.
void RemoveLeftovers(const fs::path& folder, const std::string& stem) {
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> leftovers;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.starts_with(stem) && IsLeftoverOfEndedProcess(name.substr(stem.size())))
            leftovers.emplace_back(name);
    }
    closedir(dir);
    for (const std::string& name : leftovers) {
        const fs::path path = folder / name;
        struct stat info;
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid())
            unlink(path.c_str());
    }
}

// A new temporary in folder for a target of that name, with the mode; its descriptor, or -1.
int MakeTemporary(const fs::path& folder, const std::string& targetName, mode_t mode,
                  std::string& path) {
    const std::string stem = TemporaryStem(targetName, NameMax(folder));
    RemoveLeftovers(folder, stem);
    path = (folder / (stem + std::to_string(getpid()) + std::string(kUniqueSuffix))).string();
    const int fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (fchmod(fd, mode) != 0) {
        close(fd);
        unlink(path.c_str());
        return -1;
    }
    return fd;
}

// Makes a rename durable; a file system that cannot sync folders is left to itself.
void SyncFolder(const fs::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Rewritten content must not run with the rights the set-id bits gave the old one. The kernel
// clears them on most writes, but not on the superuser's; where they cannot be cleared (another
// owner), the write itself has.
void ClearSetIdBits(int fd) {
    struct stat info;
    if (fstat(fd, &info) == 0 && (info.st_mode & kSetIdBits))
        fchmod(fd, info.st_mode & 07777 & ~kSetIdBits);
}

// Writes all of the bytes at offset; false on an error.
bool WriteAllAt(int fd, const char* bytes, std::size_t count, off_t offset) {
    while (count > 0) {
        const ssize_t n = pwrite(fd, bytes, count, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        count -= static_cast<std::size_t>(n);
        offset += n;
    }
    return true;
}

// Copies the whole of from, from its first byte, over to at the same offsets, through piece;
// copied tells how many bytes went. False with errno set when a read or a write fails.
bool CopyWhole(int from, int to, std::vector<char>& piece, off_t& copied) {
    copied = 0;
    for (;;) {
        const ssize_t n = pread(from, piece.data(), piece.size(), copied);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        if (!WriteAllAt(to, piece.data(), static_cast<std::size_t>(n), copied))
            return false;
        copied += n;
    }
}

std::unique_ptr<StdFile> StreamOn(int fd, const char* mode) {
    std::FILE* stream = fdopen(fd, mode);
    return stream ? std::make_unique<StdFile>(stream) : nullptr;
}

// A copy of a file's content taken before the file is rewritten in place, in a private
// temporary, so that a rewrite that fails part way can put the earlier bytes back. The copy
// goes when this does.
class EarlierContent {
  public:
    EarlierContent() = default;
    EarlierContent(const EarlierContent&) = delete;
    EarlierContent& operator=(const EarlierContent&) = delete;
    ~EarlierContent() {
        if (fd_ >= 0) {
            close(fd_);
            unlink(path_.c_str());
            UnregisterTemporary(slot_);
        }
    }

    // Copies the content of target into a temporary in folder (beside the staged bytes), named
    // after name; false when the target cannot be read or the copy cannot be written in full.
    bool Keep(int target, const fs::path& folder, const std::string& name,
              std::vector<char>& piece) {
        {
            const TerminationSignalsHeld held;  // until the copy is registered for removal
            fd_ = MakeTemporary(folder, name, 0600, path_);
            if (fd_ < 0)
                return false;
            slot_ = RegisterTemporary(path_.c_str());
        }
        if (!CopyWhole(target, fd_, piece, length_))
            return Drop();
        return fsync(fd_) == 0 || Drop();
    }

    // Writes the kept bytes back over target and cuts it to their length. Best effort: the
    // rewrite has failed already, and its reason is the one reported.
    void PutBack(int target, std::vector<char>& piece) {
        if (fd_ < 0)
            return;
        const int saved = errno;
        off_t copied = 0;
        CopyWhole(fd_, target, piece, copied);
        if (ftruncate(target, length_) == 0)
            fsync(target);
        errno = saved;
    }

  private:
    bool Drop() {
        const int saved = errno;
        close(fd_);
        unlink(path_.c_str());
        UnregisterTemporary(slot_);
        fd_ = -1;
        errno = saved;
        return false;
    }

    int fd_ = -1;
    int slot_ = -1;
    std::string path_;
    off_t length_ = 0;
};

}  // namespace

ReplacingFileWriter::ReplacingFileWriter(std::unique_ptr<StdFile> file, std::string target,
                                         std::string temporary, How how, int targetFd,
                                         bool truncateAtCommit)
    : file_(std::move(file)),
      target_(std::move(target)),
      temporary_(std::move(temporary)),
      how_(how),
      targetFd_(targetFd),
      truncateAtCommit_(truncateAtCommit) {
    // Registered here, where the string no longer moves.
    if (!temporary_.empty())
        cleanupSlot_ = RegisterTemporary(temporary_.c_str());
}

std::unique_ptr<ReplacingFileWriter> ReplacingFileWriter::Create(const std::string& path,
                                                                 int& error) {
    // Every failure below ends in the system call that failed (the clean-up after it does not
    // touch errno when it succeeds), or sets the reason itself.
    errno = 0;
    std::unique_ptr<ReplacingFileWriter> writer = Create(path);
    error = writer ? 0 : (errno != 0 ? errno : EIO);
    return writer;
}

std::unique_ptr<ReplacingFileWriter> ReplacingFileWriter::Create(const std::string& path) {
    if (!fs::path(path).has_filename()) {
        errno = EISDIR;
        return nullptr;
    }

    fs::path target = path;
    mode_t mode;
    struct stat info;
    const bool exists = stat(path.c_str(), &info) == 0;
    if (exists) {
        if (S_ISDIR(info.st_mode)) {
            errno = EISDIR;
            return nullptr;
        }
        if (!S_ISREG(info.st_mode))
            return OpenDirect(path, false);
        // The file the links name is written. Where following them by name does not reach
        // that very file (the system's own links, such as /dev/stdout redirected to a file),
        // the file is written directly through the path.
        target = FollowLinks(path);
        struct stat named;
        if (stat(target.c_str(), &named) != 0 || named.st_dev != info.st_dev ||
            named.st_ino != info.st_ino)
            return OpenDirect(path, true);
        // Opening the target itself for writing would fail here, so writing it must too.
        if (access(target.c_str(), W_OK) != 0)
            return nullptr;
        // Renaming a new file into place would give it this user as owner, cut it from its other
        // links, or is not allowed in the folder: the file is written in place instead.
        if (info.st_uid != geteuid() || info.st_nlink != 1 ||
            access(FolderOf(target).c_str(), W_OK | X_OK) != 0)
            return OpenStaged(target.string());
        mode = info.st_mode & 07777 & ~kSetIdBits;
    } else {
        if (errno != ENOENT)
            return nullptr;
        // A link to a file that does not exist yet: that file is made, and the link kept.
        target = FollowLinks(path);
        mode = NewFileMode();
    }

    // A hidden name beside the target, so that the rename stays within one file system. A
    // termination signal waits until the temporary is registered for removal.
    const TerminationSignalsHeld held;
    std::string temporary;
    const int fd = MakeTemporary(FolderOf(target), target.filename().string(), mode, temporary);
    if (fd < 0)
        return nullptr;
    // The new file takes the old one's group where this user may give it that group;
    // otherwise the old file is written in place, keeping its group.
    struct stat made;
    const bool sameGroup =
        !exists ||
        (fstat(fd, &made) == 0 &&
         (made.st_gid == info.st_gid ||
          (fchown(fd, static_cast<uid_t>(-1), info.st_gid) == 0 && fchmod(fd, mode) == 0)));
    std::unique_ptr<StdFile> file = sameGroup ? StreamOn(fd, "wb") : nullptr;
    if (!file) {
        close(fd);
        unlink(temporary.c_str());
        return sameGroup ? nullptr : OpenStaged(target.string());
    }
    return std::unique_ptr<ReplacingFileWriter>(new ReplacingFileWriter(
        std::move(file), target.string(), std::move(temporary), How::kReplace, -1, false));
}

std::unique_ptr<ReplacingFileWriter> ReplacingFileWriter::OpenDirect(const std::string& path,
                                                                     bool regular) {
    // A regular file keeps its bytes until the commit cuts it to the new length; a device or
    // FIFO has no length to keep.
    const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (regular ? 0 : O_TRUNC));
    if (fd < 0)
        return nullptr;
    std::unique_ptr<StdFile> file = StreamOn(fd, "wb");
    if (!file) {
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<ReplacingFileWriter>(
        new ReplacingFileWriter(std::move(file), path, "", How::kDirect, -1, regular));
}

std::unique_ptr<ReplacingFileWriter> ReplacingFileWriter::OpenStaged(const std::string& target) {
    // Read as well where it may be, for the copy of the earlier content (Commit).
    int targetFd = open(target.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (targetFd < 0)
        targetFd = open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (targetFd < 0)
        return nullptr;
    // Private to this user: it holds the content of a file that may be another's. A termination
    // signal waits until the temporary is registered for removal.
    const TerminationSignalsHeld held;
    const std::string name = fs::path(target).filename().string();
    const fs::path folder = FolderOf(target);
    std::string temporary;
    int fd = access(folder.c_str(), W_OK | X_OK) == 0 ? MakeTemporary(folder, name, 0600, temporary)
                                                      : -1;
    std::error_code error;
    const fs::path elsewhere = fd < 0 ? fs::temp_directory_path(error) : fs::path();
    if (fd < 0 && !error)
        fd = MakeTemporary(elsewhere, name, 0600, temporary);
    if (fd < 0) {
        // Nowhere to stage the bytes: they go to the target, cut to length at the commit.
        close(targetFd);
        return OpenDirect(target, true);
    }
    std::unique_ptr<StdFile> file = StreamOn(fd, "w+b");
    if (!file) {
        close(fd);
        unlink(temporary.c_str());
        close(targetFd);
        return nullptr;
    }
    return std::unique_ptr<ReplacingFileWriter>(new ReplacingFileWriter(
        std::move(file), target, std::move(temporary), How::kStaged, targetFd, false));
}

ReplacingFileWriter::~ReplacingFileWriter() {
    Discard();
}

void ReplacingFileWriter::Discard() {
    if (file_) {
        file_->Close();
        file_.reset();
    }
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        UnregisterTemporary(cleanupSlot_);
        cleanupSlot_ = -1;
        temporary_.clear();
    }
    if (targetFd_ >= 0) {
        close(targetFd_);
        targetFd_ = -1;
    }
}

void ReplacingFileWriter::NoteFailure() {
    if (error_ == 0)
        error_ = errno != 0 ? errno : EIO;
}

bool ReplacingFileWriter::Commit() {
    if (!file_)
        return false;
    errno = 0;
    const bool committed = how_ == How::kDirect   ? CommitDirect()
                           : how_ == How::kStaged ? CommitStaged()
                                                  : CommitReplace();
    if (!committed)
        NoteFailure();
    return committed;
}

bool ReplacingFileWriter::CommitReplace() {
    // The reason is taken where a step fails, before the clean-up can change errno.
    bool ok = file_->Sync();
    if (!ok)
        NoteFailure();
    ok = file_->Close() && ok;
    file_.reset();
    if (ok && std::rename(temporary_.c_str(), target_.c_str()) == 0) {
        UnregisterTemporary(cleanupSlot_);
        cleanupSlot_ = -1;
        temporary_.clear();
        SyncFolder(FolderOf(target_));
        return true;
    }
    NoteFailure();
    Discard();
    return false;
}

bool ReplacingFileWriter::CommitDirect() {
    bool ok = true;
    if (truncateAtCommit_) {
        const std::int64_t length = file_->Position();
        ok = file_->Flush() && length >= 0 && ftruncate(file_->Descriptor(), length) == 0 &&
             file_->Sync();
        if (ok)
            ClearSetIdBits(file_->Descriptor());
    }
    // A device or pipe has nothing to make durable (syncing one fails); closing flushes.
    ok = file_->Close() && ok;
    file_.reset();
    return ok;
}

bool ReplacingFileWriter::CommitStaged() {
    // The reason is taken where a step fails, before the clean-up can change errno.
    const auto fail = [this] {
        NoteFailure();
        return false;
    };
    bool ok = file_->Flush() || fail();
    const int from = file_->Descriptor();
    struct stat staged {};
    ok = ok && (fstat(from, &staged) == 0 || fail());
    std::vector<char> piece;
    try {
        piece.resize(std::size_t{1} << 16);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        ok = ok && fail();
    }
    // Before the first byte of the target is overwritten: room for the new length, so that a
    // full file system fails here and not half way (the old bytes and length stay as they are
    // while the blocks are reserved), and a copy of the old content to put back should the copy
    // still fail. Where the file system cannot reserve, the copy must exist.
    bool reserved = false;
    if (ok) {
        const int r = staged.st_size > 0 ? ReserveRoom(targetFd_, staged.st_size) : 0;
        reserved = r == 0;
        ok = reserved || errno == EOPNOTSUPP || errno == ENOSYS || fail();
    }
    EarlierContent backup;
    if (ok &&
        !backup.Keep(targetFd_, FolderOf(temporary_),
                     fs::path(target_).filename().string() + ".earlier", piece) &&
        !reserved)
        ok = fail();
    // Only from here on is the target's earlier content overwritten.
    off_t done = 0;
    bool copied = ok && (CopyWhole(from, targetFd_, piece, done) || fail());
    copied = copied && ((ftruncate(targetFd_, done) == 0 && fsync(targetFd_) == 0) || fail());
    if (ok && !copied)
        backup.PutBack(targetFd_, piece);
    if (copied)
        ClearSetIdBits(targetFd_);
    copied = (close(targetFd_) == 0 || fail()) && copied;
    targetFd_ = -1;
    Discard();
    return copied;
}

std::size_t ReplacingFileWriter::Read(void* buffer, std::size_t count) {
    return file_ ? file_->Read(buffer, count) : 0;
}

bool ReplacingFileWriter::Write(const void* buffer, std::size_t count) {
    if (!file_) {
        if (error_ == 0)
            error_ = EBADF;
        return false;
    }
    errno = 0;
    if (file_->Write(buffer, count))
        return true;
    NoteFailure();
    return false;
}

bool ReplacingFileWriter::Seek(std::int64_t offset, SeekOrigin origin) {
    return file_ && file_->Seek(offset, origin);
}

std::int64_t ReplacingFileWriter::Position() const {
    return file_ ? file_->Position() : -1;
}

std::int64_t ReplacingFileWriter::Length() {
    return file_ ? file_->Length() : -1;
}
