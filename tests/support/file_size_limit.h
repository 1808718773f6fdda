#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstddef>

// While one of these lives, this process cannot make a file longer than `bytes`: a write past
// that fails as on a full disk (the file-size limit, RLIMIT_FSIZE, with SIGXFSZ ignored so that
// the write returns an error instead of ending the process). Unlike a folder without write
// permission it works for every user, root included. Files that are not regular files (the
// terminal, pipes) are not limited. Valid() is false when the limit could not be set.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(std::size_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool Valid() const { return valid_; }

  private:
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
    bool valid_ = false;
};
