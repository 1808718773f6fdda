#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// An open file that the file routines read from or write to. The routines take the file already
// open; who opened it closes it. Positions and lengths are in bytes.
class File {
  public:
    enum class SeekOrigin { Begin, Current, End };

    virtual ~File() = default;

    // Reads up to `count` bytes at the position and moves past them. Returns the number read,
    // fewer than asked at the end of the file or on a read error.
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    // Writes `count` bytes at the position; false when they could not all be written.
    virtual bool Write(const void* buffer, std::size_t count) = 0;
    // Moves the position; false when it cannot be moved there (the position is then unchanged).
    // A position past the end is allowed; writing there fills the gap with zero bytes.
    virtual bool Seek(std::int64_t offset, SeekOrigin origin) = 0;
    // The position, or -1 when it cannot be told.
    virtual std::int64_t Position() const = 0;
    // The length, or -1 when it cannot be told; the position is unchanged.
    virtual std::int64_t Length() = 0;
};

// A file on disk, through the C library's buffered streams. Closed by Close or the destructor.
class StdFile final : public File {
  public:
    // The file opened for reading; nullptr when it does not exist, is a folder or cannot be
    // opened.
    static std::unique_ptr<StdFile> Open(const std::string& path);
    // The file created for writing, emptied when it exists; nullptr when that fails.
    static std::unique_ptr<StdFile> Create(const std::string& path);
    // Takes an open stream into ownership.
    explicit StdFile(std::FILE* stream) : stream_(stream) {}
    ~StdFile() override;
    StdFile(const StdFile&) = delete;
    StdFile& operator=(const StdFile&) = delete;

    std::size_t Read(void* buffer, std::size_t count) override;
    bool Write(const void* buffer, std::size_t count) override;
    bool Seek(std::int64_t offset, SeekOrigin origin) override;
    std::int64_t Position() const override;
    std::int64_t Length() override;

    // Writes out what is buffered and makes it durable on disk; false on failure.
    bool Sync();
    // Closes the stream. False when any write since opening failed or the final flush fails;
    // the file is closed either way. Later calls do nothing and return the same answer.
    bool Close();

  private:
    std::FILE* stream_;
    bool failed_ = false;  // a write, flush or close has failed
};

// A file held in memory, for tests and for feeding the readers bytes from anywhere.
class MemoryFile final : public File {
  public:
    MemoryFile() = default;
    explicit MemoryFile(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::size_t Read(void* buffer, std::size_t count) override;
    bool Write(const void* buffer, std::size_t count) override;
    bool Seek(std::int64_t offset, SeekOrigin origin) override;
    std::int64_t Position() const override { return position_; }
    std::int64_t Length() override { return static_cast<std::int64_t>(bytes_.size()); }

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
    std::int64_t position_ = 0;
};

// Writes a file so that it is either replaced whole or not at all: the bytes go to a temporary
// file in the target's folder, and Commit renames it over the target. A writer destroyed
// without a successful Commit removes its temporary; an earlier target file stays untouched.
// The target's permissions are kept when it exists; a new file gets the usual ones (0666 less
// the process's umask).
//
// A symbolic link stays a link: the file it names (through any chain of links, also one that
// does not exist yet) is the target that is replaced, and the temporary goes beside that file.
// A target that exists but is no regular file (a device such as /dev/stdout, a FIFO) cannot be
// replaced and must not be (renaming over a device as the superuser would remove the device):
// it is opened and written in place, so its bytes go out as they are written and Commit only
// flushes and closes it. Opening a FIFO waits for its reader, as any writer of a FIFO does.
class ReplacingFileWriter final : public File {
  public:
    // nullptr when the target cannot be written: its folder is missing or not writable, the
    // target is a folder or a file that may not be written, or the links go round in a loop.
    static std::unique_ptr<ReplacingFileWriter> Create(const std::string& path);
    ~ReplacingFileWriter() override;
    ReplacingFileWriter(const ReplacingFileWriter&) = delete;
    ReplacingFileWriter& operator=(const ReplacingFileWriter&) = delete;

    std::size_t Read(void* buffer, std::size_t count) override;
    bool Write(const void* buffer, std::size_t count) override;
    bool Seek(std::int64_t offset, SeekOrigin origin) override;
    std::int64_t Position() const override;
    std::int64_t Length() override;

    // Flushes, syncs and closes the temporary and renames it over the target. False when any
    // write failed or any of these steps fails; the temporary is then removed and the target
    // left as it was. Written in place: flushes and closes the target, false when a write or
    // that fails. Writing after Commit fails.
    bool Commit();

    // The file that is replaced or written: the path given, or the file its links name.
    const std::string& TargetPath() const { return target_; }
    // Empty when the target is written in place.
    const std::string& TemporaryPath() const { return temporary_; }
    bool WritesInPlace() const { return inPlace_; }

  private:
    ReplacingFileWriter(std::unique_ptr<StdFile> file, std::string target, std::string temporary,
                        bool inPlace)
        : file_(std::move(file)),
          target_(std::move(target)),
          temporary_(std::move(temporary)),
          inPlace_(inPlace) {}
    static std::unique_ptr<ReplacingFileWriter> OpenInPlace(const std::string& path);
    void Discard();

    std::unique_ptr<StdFile> file_;  // the open temporary (or target); null once committed or
                                     // discarded
    std::string target_;
    std::string temporary_;
    bool inPlace_;
};
