#pragma once

// Where the batch-run fuzz targets let a fuzzed command line read and write files: a private
// folder made once per process, with a few file names that every path maps onto, so that one
// action can read what an earlier one wrote (a parameter file saved, then loaded; a picture
// written, then loaded as a background) and nothing outside the folder is touched.

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>

namespace fuzz {

class BatchSandbox {
  public:
    static constexpr int kNames = 3;

    BatchSandbox() {
        char pattern[] = "/tmp/kt_fuzz_batch_XXXXXX";
        if (mkdtemp(pattern))
            folder_ = pattern;
    }

    ~BatchSandbox() {
        std::error_code ignored;
        if (Valid())
            std::filesystem::remove_all(folder_, ignored);
    }
    BatchSandbox(const BatchSandbox&) = delete;
    BatchSandbox& operator=(const BatchSandbox&) = delete;

    bool Valid() const { return !folder_.empty(); }

    // "-" (standard output) stays; any other path becomes one of the folder's names, chosen by
    // the path, its extension (up to four letters or digits) kept.
    std::string Map(const std::string& path) const {
        if (path == "-")
            return path;
        std::string extension;
        const std::size_t dot = path.rfind('.');
        if (dot != std::string::npos && path.size() - dot <= 5) {
            extension = path.substr(dot);
            for (std::size_t i = 1; i < extension.size(); ++i) {
                const char c = extension[i];
                if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
                    extension.clear();
            }
        }
        const std::size_t which = std::hash<std::string>()(path) % kNames;
        return folder_ + "/f" + std::to_string(which) + extension;
    }

    // Every input starts from an empty folder, so that a run depends on its input alone.
    void Empty() const {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(folder_, ignored))
            std::filesystem::remove_all(entry.path(), ignored);
    }

  private:
    std::string folder_;
};

}  // namespace fuzz
