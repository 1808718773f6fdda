#include "platform/sys/file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <stdexcept>

namespace {

int Whence(File::SeekOrigin origin) {
    switch (origin) {
        case File::SeekOrigin::Begin:
            return SEEK_SET;
        case File::SeekOrigin::Current:
            return SEEK_CUR;
        default:
            return SEEK_END;
    }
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

}  // namespace

// --- StdFile ------------------------------------------------------------------------------------

std::unique_ptr<StdFile> StdFile::Open(const std::string& path) {
    std::FILE* stream = std::fopen(path.c_str(), "rb");
    if (!stream)
        return nullptr;
    // A folder opens for reading on this system but holds no bytes; it is not a file.
    struct stat info;
    if (fstat(fileno(stream), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(stream);
        return nullptr;
    }
    return std::make_unique<StdFile>(stream);
}

std::unique_ptr<StdFile> StdFile::Create(const std::string& path) {
    std::FILE* stream = std::fopen(path.c_str(), "wb");
    if (!stream)
        return nullptr;
    return std::make_unique<StdFile>(stream);
}

StdFile::~StdFile() {
    Close();
}

std::size_t StdFile::Read(void* buffer, std::size_t count) {
    if (!stream_ || count == 0)
        return 0;
    return std::fread(buffer, 1, count, stream_);
}

bool StdFile::Write(const void* buffer, std::size_t count) {
    if (!stream_) {
        failed_ = true;
        return false;
    }
    if (count == 0)
        return true;
    if (std::fwrite(buffer, 1, count, stream_) != count) {
        failed_ = true;
        return false;
    }
    return true;
}

bool StdFile::Seek(std::int64_t offset, SeekOrigin origin) {
    if (!stream_)
        return false;
    return fseeko(stream_, static_cast<off_t>(offset), Whence(origin)) == 0;
}

std::int64_t StdFile::Position() const {
    if (!stream_)
        return -1;
    return ftello(stream_);
}

std::int64_t StdFile::Length() {
    const std::int64_t position = Position();
    if (position < 0 || fseeko(stream_, 0, SEEK_END) != 0)
        return -1;
    const std::int64_t length = ftello(stream_);
    if (fseeko(stream_, static_cast<off_t>(position), SEEK_SET) != 0)
        return -1;
    return length;
}

bool StdFile::Sync() {
    if (!stream_ || std::fflush(stream_) != 0 || fsync(fileno(stream_)) != 0) {
        failed_ = true;
        return false;
    }
    return true;
}

bool StdFile::Close() {
    if (stream_) {
        if (std::ferror(stream_))
            failed_ = true;
        if (std::fclose(stream_) != 0)
            failed_ = true;
        stream_ = nullptr;
    }
    return !failed_;
}

// --- MemoryFile ---------------------------------------------------------------------------------

std::size_t MemoryFile::Read(void* buffer, std::size_t count) {
    const auto size = static_cast<std::int64_t>(bytes_.size());
    if (position_ >= size || count == 0)
        return 0;
    const std::size_t available = static_cast<std::size_t>(size - position_);
    const std::size_t n = count < available ? count : available;
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += static_cast<std::int64_t>(n);
    return n;
}

bool MemoryFile::Write(const void* buffer, std::size_t count) {
    if (count == 0)
        return true;
    const auto start = static_cast<std::uint64_t>(position_);
    if (start > std::numeric_limits<std::size_t>::max() - count)
        return false;
    try {
        const std::size_t end = static_cast<std::size_t>(start) + count;
        if (end > bytes_.size())
            bytes_.resize(end, 0);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    std::memcpy(bytes_.data() + position_, buffer, count);
    position_ += static_cast<std::int64_t>(count);
    return true;
}

bool MemoryFile::Seek(std::int64_t offset, SeekOrigin origin) {
    std::int64_t base = 0;
    if (origin == SeekOrigin::Current)
        base = position_;
    else if (origin == SeekOrigin::End)
        base = static_cast<std::int64_t>(bytes_.size());
    // Reject what would overflow or land before the start.
    if ((offset > 0 && base > INT64_MAX - offset) || base + offset < 0)
        return false;
    position_ = base + offset;
    return true;
}

// --- ReplacingFileWriter ------------------------------------------------------------------------

std::unique_ptr<ReplacingFileWriter> ReplacingFileWriter::Create(const std::string& path) {
    if (!std::filesystem::path(path).has_filename())
        return nullptr;

    std::filesystem::path target = path;
    mode_t mode;
    struct stat info;
    if (stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return nullptr;
        if (!S_ISREG(info.st_mode))
            return OpenInPlace(path);
        // The file the links name is replaced. Where following them by name does not reach
        // that very file (the system's own links, such as /dev/stdout redirected to a file),
        // the file is written in place through the path.
        target = FollowLinks(path);
        struct stat named;
        if (stat(target.c_str(), &named) != 0 || named.st_dev != info.st_dev ||
            named.st_ino != info.st_ino)
            return OpenInPlace(path);
        // Opening the target itself for writing would fail here, so replacing it must too.
        if (access(target.c_str(), W_OK) != 0)
            return nullptr;
        mode = info.st_mode & 07777;
    } else {
        if (errno != ENOENT)
            return nullptr;
        // A link to a file that does not exist yet: that file is made, and the link kept.
        target = FollowLinks(path);
        mode = NewFileMode();
    }

    // A hidden name beside the target, so that the rename stays within one file system.
    const std::filesystem::path temporary =
        target.parent_path() /
        std::string(".").append(target.filename().string()).append(".XXXXXX");
    std::string name = temporary.string();
    const int fd = mkstemp(name.data());
    if (fd < 0)
        return nullptr;
    std::FILE* stream = nullptr;
    if (fchmod(fd, mode) != 0 || !(stream = fdopen(fd, "wb"))) {
        close(fd);
        unlink(name.c_str());
        return nullptr;
    }
    return std::unique_ptr<ReplacingFileWriter>(new ReplacingFileWriter(
        std::make_unique<StdFile>(stream), target.string(), std::move(name), false));
}

std::unique_ptr<ReplacingFileWriter> ReplacingFileWriter::OpenInPlace(const std::string& path) {
    std::unique_ptr<StdFile> file = StdFile::Create(path);
    if (!file)
        return nullptr;
    return std::unique_ptr<ReplacingFileWriter>(
        new ReplacingFileWriter(std::move(file), path, "", true));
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
        temporary_.clear();
    }
}

bool ReplacingFileWriter::Commit() {
    if (!file_)
        return false;
    if (inPlace_) {
        // A device or pipe has nothing to make durable (syncing one fails); closing flushes.
        const bool ok = file_->Close();
        file_.reset();
        return ok;
    }
    bool ok = file_->Sync();
    ok = file_->Close() && ok;
    file_.reset();
    if (ok && std::rename(temporary_.c_str(), target_.c_str()) == 0) {
        temporary_.clear();
        return true;
    }
    Discard();
    return false;
}

std::size_t ReplacingFileWriter::Read(void* buffer, std::size_t count) {
    return file_ ? file_->Read(buffer, count) : 0;
}

bool ReplacingFileWriter::Write(const void* buffer, std::size_t count) {
    return file_ && file_->Write(buffer, count);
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
