#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <string>
#include <vector>

// Watches one folder for files in it being opened (inotify), so that a test can tell whether
// showing the folder read any of its files. Opening the folder itself does not count. Header
// only: the Qt tests use it without the GoogleTest support library.
class FileOpenWatch {
  public:
    explicit FileOpenWatch(const std::string& folder)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0)
            watch_ = inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_ACCESS);
    }
    ~FileOpenWatch() {
        if (fd_ >= 0)
            close(fd_);
    }
    FileOpenWatch(const FileOpenWatch&) = delete;
    FileOpenWatch& operator=(const FileOpenWatch&) = delete;

    bool watching() const { return fd_ >= 0 && watch_ >= 0; }

    // The names of the files opened or read since the last call, in order, with repeats.
    std::vector<std::string> OpenedFiles() {
        std::vector<std::string> names;
        alignas(inotify_event) char buffer[4096];
        while (true) {
            const ssize_t count = read(fd_, buffer, sizeof buffer);
            if (count <= 0)
                return names;
            for (ssize_t at = 0; at < count;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && !(event->mask & IN_ISDIR))
                    names.emplace_back(event->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

  private:
    int fd_;
    int watch_ = -1;
};
