#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/sys/file.h"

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
