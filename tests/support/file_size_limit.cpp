/*
 * Lowers only the soft limit, so the destructor can raise it again without privilege, and ignores
 * SIGXFSZ before the limit takes hold.
 */
#include "tests/support/file_size_limit.h"

FileSizeLimit::FileSizeLimit(std::size_t bytes) {
    if (getrlimit(RLIMIT_FSIZE, &previous_) != 0)
        return;
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = previous_;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    valid_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit() {
    if (valid_)
        setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
}
