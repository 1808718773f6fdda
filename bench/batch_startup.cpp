// The start-up of the batch program, which sweeps of many short runs pay once a run:
// `kivra-batch --steps 0` at two sizes against `kivra-batch --version` (the process floor: the
// program loaded and started, nothing made). Each figure is the median wall time of interleaved
// runs, the program's output thrown away.
//
//   bench_batch_startup [RUNS]

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Milliseconds of one run; negative when it could not be started or failed.
double RunMs(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return -1.0;
    int status = 0;
    waitpid(pid, &status, 0);
    const std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - start;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? d.count() : -1.0;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 41;
    const std::filesystem::path build =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    const std::string batch = (build / "kivra" / "batch" / "kivra-batch").string();
    struct Case {
        const char* label;
        std::vector<std::string> args;
        std::vector<double> ms;
    };
    std::vector<Case> cases = {
        {"--version", {"--version"}, {}},
        {"--steps 0 --seed 1", {"--steps", "0", "--seed", "1"}, {}},
        {"--steps 0 --seed 1 --size 1920x1080",
         {"--steps", "0", "--seed", "1", "--size", "1920x1080"},
         {}},
    };
    for (int r = 0; r < runs; ++r) {
        for (Case& c : cases) {
            const double ms = RunMs(batch, c.args);
            if (ms < 0) {
                std::fprintf(stderr, "bench_batch_startup: %s %s failed\n", batch.c_str(), c.label);
                return 1;
            }
            c.ms.push_back(ms);
        }
    }
    std::printf("kivra-batch start-up, median wall time of %d interleaved runs:\n", runs);
    for (const Case& c : cases)
        std::printf("  %-44s %8.2f ms\n", c.label, Median(c.ms));
    const double ratio = Median(cases[2].ms) / Median(cases[0].ms);
    std::printf("  %-44s %8.3f <= %-5.2g %s\n", "--steps 0 at 1920x1080 / --version", ratio, 2.0,
                ratio <= 2.0 ? "PASS" : "MISS");
    return 0;
}
