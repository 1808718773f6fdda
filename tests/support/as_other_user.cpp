/*
 * Carries the child's answer in its exit status: 0 for true, 1 for false, 2 when the user could
 * not be changed.
 */
#include "tests/support/as_other_user.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

std::optional<bool> RunWherePermissionsBind(const std::function<bool()>& body) {
    if (geteuid() != 0)
        return body();
    constexpr uid_t kNobody = 65534;
    const pid_t child = fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        // Groups are dropped first, because a process without root's user id may no longer change
        // them.
        if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
            setresuid(kNobody, kNobody, kNobody) != 0)
            _exit(2);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 2)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}
