#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

// kivra-batch sweep EXPERIMENT.json [--jobs N] [--shard K/M] --out TABLE.csv
//
// Runs an experiment (kivra/document/experiment.h): every run exactly as the single kivra-batch
// run with the same options (--demo or --load-world, --seed, --steps, --dt, --size, --run-speed,
// --cursor, --parameter), one table row each, in the experiment's order whatever order the runs
// finish in: run (1 ... the experiment's run count), the varied values under their "vary" keys,
// seed, then the columns of --record's last row. Every run resets the process-wide state
// first, and --jobs N runs them in N processes, so a table is the same for any N.
// --shard K/M runs the K-th of M nearly equal consecutive parts of the runs; `merge` joins
// parts into the whole table.
struct SweepOptions {
    std::string experiment;
    int jobs = 0;  // 0: one process for each processor
    int shard = 1;
    int shards = 1;
    std::string out;  // "-": standard output
    bool help = false;
};

bool ParseSweepOptions(std::span<const std::string> args, SweepOptions& options,
                       std::string& error);

// args are those after "sweep". A malformed command line or experiment: a line on err and
// kBatchBadOptions before any run; a run or a file that fails: its message, kBatchFailed.
int RunSweep(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// kivra-batch merge PART.csv... --out TABLE.csv: the parts' rows (the same header in each) in
// the order of their run numbers. Parts that overlap or leave runs out between them are
// refused (kBatchFailed), and so is a part that is no sweep table.
int RunMerge(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// The first and one-past-last run (0-based) of shard k of m over n runs.
struct RunRange {
    std::int64_t first = 0;
    std::int64_t end = 0;
};
RunRange ShardRange(std::int64_t runs, int k, int m);
