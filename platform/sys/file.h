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
    // The file opened for reading; nullptr when it does not exist, cannot be opened or is no
    // regular file: a folder, a FIFO or socket (whose reading would wait for a writer), or a
    // device, unless character devices are allowed (AllowCharacterDeviceInput). Opening never
    // waits.
    static std::unique_ptr<StdFile> Open(const std::string& path);
    // Lets Open read character devices named on purpose, such as /dev/stdin or a terminal, as a
    // command-line program may; the desktop programs leave it off. Off by default.
    static void AllowCharacterDeviceInput(bool allow);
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

    // Writes out what is buffered; false on failure.
    bool Flush();
    // Writes out what is buffered and makes it durable on disk; false on failure.
    bool Sync();
    // The open descriptor, or -1 once closed.
    int Descriptor() const { return stream_ ? fileno(stream_) : -1; }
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
