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

// Writes a file so that a failure part way leaves the earlier content, and keeps what the user
// had: the owner, group, mode, links and inode of the file it writes.
//
// How the bytes reach the target:
// - Replaced: a new file, or a regular file with one link owned by the saving user in a folder
//   where the user may create files. The bytes go to a temporary in the target's folder, and
//   Commit syncs it, renames it over the target and syncs the folder. The target's group and
//   mode are kept, less the set-user-id and set-group-id bits; a new file gets the usual mode
//   (0666 less the process's umask).
// - Staged: any other regular file that the user may write (another owner, several links, a
//   folder the user cannot create files in). The bytes go to a temporary first, beside the
//   target or else in the system's temporary folder, and Commit copies them into the target
//   itself, which it then truncates, syncs and clears of its set-id bits. When no temporary can
//   be made anywhere the target is written directly and truncated at Commit.
// - Direct: a target that exists but is no regular file (a device such as /dev/stdout, a
//   FIFO) cannot be replaced and must not be (renaming over a device as the superuser would
//   remove the device): its bytes go out as they are written and Commit only flushes and closes
//   it. Opening a FIFO waits for its reader, as any writer of a FIFO does.
//
// A writer destroyed without a successful Commit removes its temporary; so does a program that
// calls RemoveTemporariesOnTerminationSignals when it is stopped by a signal. Temporaries are
// hidden files named after the target, ".NAME~PID.XXXXXX" (NAME shortened and followed by a hash
// of the whole name where the folder's name length limit needs it); one whose process no longer
// runs is a leftover of a killed program, and the next writer for the same name removes it.
//
// A symbolic link stays a link: the file it names (through any chain of links, also one that
// does not exist yet) is the target, and the temporary goes beside that file.
class ReplacingFileWriter final : public File {
  public:
    // nullptr when the target cannot be written: its folder is missing or not writable for a
    // new file, the target is a folder or a file that may not be written, or the links go round
    // in a loop.
    static std::unique_ptr<ReplacingFileWriter> Create(const std::string& path);
    // The same, with the system's reason for a failure (an errno value, never 0 then) in error;
    // 0 there on success.
    static std::unique_ptr<ReplacingFileWriter> Create(const std::string& path, int& error);
    ~ReplacingFileWriter() override;
    ReplacingFileWriter(const ReplacingFileWriter&) = delete;
    ReplacingFileWriter& operator=(const ReplacingFileWriter&) = delete;

    std::size_t Read(void* buffer, std::size_t count) override;
    bool Write(const void* buffer, std::size_t count) override;
    bool Seek(std::int64_t offset, SeekOrigin origin) override;
    std::int64_t Position() const override;
    std::int64_t Length() override;

    // Puts the written bytes in place as described above. False when any write failed or any
    // step fails; a temporary is then removed, and a replaced target left as it was. Writing
    // after Commit fails.
    bool Commit();

    // The file that is replaced or written: the path given, or the file its links name.
    const std::string& TargetPath() const { return target_; }
    // Where the bytes go until Commit; empty when they go to the target directly.
    const std::string& TemporaryPath() const { return temporary_; }
    // True when Commit writes into the target itself (staged or direct) instead of renaming.
    bool WritesInPlace() const { return how_ != How::kReplace; }
    // The system's reason (an errno value) for the first write or commit step that failed, so
    // that a failure can be reported with its cause; 0 while none has.
    int Error() const { return error_; }

  private:
    enum class How { kReplace, kStaged, kDirect };

    ReplacingFileWriter(std::unique_ptr<StdFile> file, std::string target, std::string temporary,
                        How how, int targetFd, bool truncateAtCommit);
    static std::unique_ptr<ReplacingFileWriter> OpenDirect(const std::string& path, bool regular);
    static std::unique_ptr<ReplacingFileWriter> OpenStaged(const std::string& target);
    bool CommitReplace();
    bool CommitStaged();
    bool CommitDirect();
    void Discard();
    void NoteFailure();

    std::unique_ptr<StdFile> file_;  // what is written: the temporary, or the target when direct;
                                     // null once committed or discarded
    std::string target_;
    std::string temporary_;
    How how_;
    int targetFd_;           // staged: the target, open for writing; else -1
    bool truncateAtCommit_;  // direct on a regular file: cut it to what was written
    int cleanupSlot_ = -1;   // the temporary's registration for removal on a signal
    int error_ = 0;          // see Error
};
