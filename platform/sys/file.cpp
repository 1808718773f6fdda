#include "platform/sys/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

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

std::atomic<bool> g_characterDeviceInput{false};

}  // namespace

// --- StdFile ------------------------------------------------------------------------------------

std::unique_ptr<StdFile> StdFile::Open(const std::string& path) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer, perhaps for ever.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info;
    const bool readable =
        fstat(fd, &info) == 0 &&
        (S_ISREG(info.st_mode) || (S_ISCHR(info.st_mode) && g_characterDeviceInput.load()));
    // Reads then wait for their bytes as usual (a terminal the user named).
    const int flags = readable ? fcntl(fd, F_GETFL) : -1;
    std::FILE* stream = nullptr;
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || !(stream = fdopen(fd, "rb"))) {
        close(fd);
        return nullptr;
    }
    return std::make_unique<StdFile>(stream);
}

void StdFile::AllowCharacterDeviceInput(bool allow) {
    g_characterDeviceInput.store(allow);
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

bool StdFile::Flush() {
    if (!stream_ || std::fflush(stream_) != 0) {
        failed_ = true;
        return false;
    }
    return true;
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
