#include "kivra/batch/sweep_command.h"

#include <malloc.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string_view>

#include "common/json_output.h"
#include "common/option_values.h"
#include "common/progress_meter.h"
#include "kivra/batch/batch_main.h"
#include "kivra/batch/batch_options.h"
#include "kivra/batch/batch_runner.h"
#include "kivra/document/experiment.h"
#include "kivra/document/measurements.h"
#include "kivra/resources/kivra_resources.h"
#include "kivra/sprites/sprite_pictures.h"
#include "platform/sys/file.h"

namespace {

constexpr const char* kProgram = "kivra-batch";
constexpr int kMaxJobs = 1024;
constexpr int kMaxShards = 1'000'000;

bool ParseShard(std::string_view text, int& k, int& m) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return false;
    return ParseIntInRange(text.substr(0, slash), 1, kMaxShards, k) &&
           ParseIntInRange(text.substr(slash + 1), 1, kMaxShards, m) && k <= m;
}

// The words of a command with positional arguments and a few options taking values: each
// option word is handed to option(name, value), each other word to positional(word).
template <typename Option, typename Positional>
bool ReadCommandWords(std::span<const std::string> args, bool& help, Option option,
                      Positional positional) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            help = true;
            continue;
        }
        OptionWord word;
        if (!SplitOptionWord(arg, word)) {
            if (!positional(arg))
                return false;
            continue;
        }
        if (!option(word, i))
            return false;
    }
    return true;
}

// The one-line table header: run, the vary keys, seed, the measurement columns.
std::string TableHeader(const Experiment& e) {
    std::vector<std::string> columns = {"run"};
    for (const ExperimentAxis& axis : e.vary)
        columns.push_back(axis.key);
    columns.push_back("seed");
    for (const std::string& c : WorldMeasurementColumns())
        columns.push_back(c);
    return CsvLine(columns);
}

// The options of the single kivra-batch run that run r of the experiment is.
KivraBatchOptions RunOptions(const Experiment& e, const Experiment::Run& run) {
    KivraBatchOptions o;
    if (e.world.empty()) {
        o.demo = *e.demo;
        o.seed = e.seeds[run.seed];
    } else {
        o.loadWorld = e.world;
    }
    o.steps = e.steps;
    o.dt = e.dt;
    o.width = e.width;
    o.height = e.height;
    for (std::size_t a = 0; a < e.vary.size(); ++a) {
        const ExperimentAxis& axis = e.vary[a];
        const std::size_t v = run.values[a];
        switch (axis.kind) {
            case ExperimentAxis::Kind::kRunSpeed:
                o.runSpeed = axis.numbers[v];
                break;
            case ExperimentAxis::Kind::kCursor:
                o.cursor = axis.points[v];
                break;
            case ExperimentAxis::Kind::kParameter:
                o.parameters.push_back({axis.key, axis.numbers[v]});
                break;
        }
    }
    return o;
}

// Runs run r and gives its row (with its line end); false after the run's message on err.
bool RunRow(const Experiment& e, const SpritePictures& pictures, std::int64_t r, std::string& row,
            std::ostream& err) {
    const Experiment::Run run = e.RunAt(r);
    const KivraBatchOptions options = RunOptions(e, run);
    std::ostringstream none;
    WorldMeasurement m;
    if (RunKivraBatchWith(pictures, options, none, err, &m) != kBatchOk)
        return false;
    std::vector<std::string> cells = {std::to_string(r + 1)};
    for (std::size_t a = 0; a < e.vary.size(); ++a)
        cells.push_back(e.vary[a].Text(run.values[a]));
    cells.push_back(e.world.empty() ? std::to_string(e.seeds[run.seed]) : "");
    AppendWorldValues(m, cells);
    row = CsvLine(cells);
    return true;
}

// Writes rows to the table in the runs' order as they come in, in whatever order: a row that
// comes early waits until those before it are written, so only the rows of runs still under
// way are held, never the whole table.
class RowSink {
  public:
    RowSink(JsonOutput& table, std::size_t rows, ProgressMeter& meter)
        : table_(table), rows_(rows), meter_(meter) {}

    // False when the table cannot be written (said once) or i is no run of this sink's.
    bool Put(std::size_t i, std::string row) {
        if (i >= rows_ || i < next_ || waiting_.count(i) != 0)
            return false;
        waiting_.emplace(i, std::move(row));
        meter_.Update(static_cast<long long>(++done_));
        for (auto it = waiting_.begin(); it != waiting_.end() && it->first == next_;
             it = waiting_.erase(it), ++next_) {
            if (!table_.Write(it->second))
                return false;
        }
        return true;
    }
    bool Complete() const { return next_ == rows_; }

  private:
    JsonOutput& table_;
    std::size_t rows_;
    ProgressMeter& meter_;
    std::map<std::size_t, std::string> waiting_;
    std::size_t next_ = 0;
    std::size_t done_ = 0;
};

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The runs of range, one process each job, interleaved (run first + i goes to job i mod jobs)
// so that slow stretches of the experiment spread over all of them. Each job sends its rows
// as "INDEX<TAB>ROW", the index counting from the range's first run.
bool RunInProcesses(const Experiment& e, const SpritePictures& pictures, RunRange range, int jobs,
                    RowSink& sink, std::ostream& err) {
    struct Job {
        pid_t pid = -1;
        int fd = -1;
        std::string pending;
    };
    std::vector<Job> workers(static_cast<std::size_t>(jobs));
    err.flush();
    for (int w = 0; w < jobs; ++w) {
        int fds[2];
        if (pipe(fds) != 0) {
            err << kProgram << ": cannot start the jobs: " << std::strerror(errno) << "\n";
            return false;
        }
        const pid_t pid = fork();
        if (pid < 0) {
            err << kProgram << ": cannot start the jobs: " << std::strerror(errno) << "\n";
            close(fds[0]);
            close(fds[1]);
            return false;
        }
        if (pid == 0) {
            close(fds[0]);
            for (const Job& earlier : workers)
                if (earlier.fd >= 0)
                    close(earlier.fd);
            std::string row;
            for (std::int64_t r = range.first + w; r < range.end; r += jobs) {
                if (!RunRow(e, pictures, r, row, err)) {
                    err.flush();
                    _exit(kBatchFailed);
                }
                if (!WriteAll(fds[1], std::to_string(r - range.first) + "\t" + row))
                    _exit(kBatchFailed);
            }
            err.flush();
            _exit(kBatchOk);
        }
        close(fds[1]);
        workers[static_cast<std::size_t>(w)].pid = pid;
        workers[static_cast<std::size_t>(w)].fd = fds[0];
    }

    bool ok = true;
    std::vector<pollfd> polls;
    for (;;) {
        polls.clear();
        for (const Job& job : workers)
            if (job.fd >= 0)
                polls.push_back({job.fd, POLLIN, 0});
        if (polls.empty())
            break;
        if (poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        for (Job& job : workers) {
            if (job.fd < 0)
                continue;
            const auto p = std::find_if(polls.begin(), polls.end(),
                                        [&](const pollfd& q) { return q.fd == job.fd; });
            if (p == polls.end() || p->revents == 0)
                continue;
            char buffer[65536];
            const ssize_t n = read(job.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                close(job.fd);
                job.fd = -1;
                continue;
            }
            job.pending.append(buffer, static_cast<std::size_t>(n));
            std::size_t start = 0;
            for (std::size_t end; (end = job.pending.find('\n', start)) != std::string::npos;
                 start = end + 1) {
                const std::string_view line(job.pending.data() + start, end + 1 - start);
                const std::size_t tab = line.find('\t');
                std::size_t index = 0;
                if (tab == std::string_view::npos || !ParseNumber(line.substr(0, tab), index) ||
                    !sink.Put(index, std::string(line.substr(tab + 1))))
                    ok = false;
            }
            job.pending.erase(0, start);
        }
    }
    for (const Job& job : workers) {
        int status = 0;
        while (waitpid(job.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != kBatchOk)
            ok = false;
    }
    return ok && sink.Complete();
}

// Every run makes and frees canvases of the same few megabytes. Kept in the process's heap
// rather than handed back to the system, the next run's canvases reuse the same pages instead
// of faulting in fresh ones, which took a third of a short run's time.
void KeepCanvasMemory() {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

int DefaultJobs() {
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    return cores > 0 ? static_cast<int>(std::min<long>(cores, kMaxJobs)) : 1;
}

constexpr const char* kJobsExpected = "an integer 1 ... 1024";
constexpr const char* kShardExpected = "K/M with 1 <= K <= M <= 1000000";

}  // namespace

RunRange ShardRange(std::int64_t runs, int k, int m) {
    return {runs * (k - 1) / m, runs * k / m};
}

bool ParseSweepOptions(std::span<const std::string> args, SweepOptions& options,
                       std::string& error) {
    options = SweepOptions{};
    bool jobs = false, shard = false, out = false;
    const bool read = ReadCommandWords(
        args, options.help,
        [&](const OptionWord& word, std::size_t& i) {
            bool* given = word.name == "--jobs"    ? &jobs
                          : word.name == "--shard" ? &shard
                          : word.name == "--out"   ? &out
                                                   : nullptr;
            if (!given) {
                error = UnknownOptionText(word.name);
                return false;
            }
            if (*given) {
                error = RepeatedOptionText(word.name);
                return false;
            }
            *given = true;
            const char* expected = given == &jobs    ? kJobsExpected
                                   : given == &shard ? kShardExpected
                                                     : "a file name or '-'";
            std::string_view value;
            if (!TakeOptionValue(word, args, i, value)) {
                error = MissingValueText(word.name, expected);
                return false;
            }
            const bool good = given == &jobs    ? ParseIntInRange(value, 1, kMaxJobs, options.jobs)
                              : given == &shard ? ParseShard(value, options.shard, options.shards)
                                                : !value.empty();
            if (!good) {
                error = InvalidValueText(word.name, value, expected);
                return false;
            }
            if (given == &out)
                options.out = std::string(value);
            return true;
        },
        [&](const std::string& word) {
            if (!options.experiment.empty()) {
                error = UnexpectedArgumentText(word);
                return false;
            }
            options.experiment = word;
            return true;
        });
    if (!read || options.help)
        return read;
    if (options.experiment.empty()) {
        error = "sweep needs an experiment file";
        return false;
    }
    if (options.out.empty()) {
        error = "sweep needs --out";
        return false;
    }
    return true;
}

int RunSweep(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    SweepOptions options;
    std::string error;
    if (!ParseSweepOptions(args, options, error)) {
        err << kProgram << ": " << error << "\n";
        return kBatchBadOptions;
    }
    if (options.help) {
        out << KivraBatchUsage();
        return kBatchOk;
    }
    Experiment experiment;
    const ExperimentRead read = ReadExperimentFile(options.experiment, experiment, error);
    if (read != ExperimentRead::kOk) {
        err << kProgram << ": " << error << "\n";
        return read == ExperimentRead::kUnreadable ? kBatchFailed : kBatchBadOptions;
    }
    const RunRange range = ShardRange(experiment.RunCount(), options.shard, options.shards);
    std::unique_ptr<JsonOutput> table = JsonOutput::Open(options.out, kProgram, "table", out, err);
    if (!table)
        return kBatchFailed;

    if (!table->Write(TableHeader(experiment)))
        return kBatchFailed;

    KeepCanvasMemory();
    RegisterKivraResources();
    const SpritePictureSet pictures;
    const auto count = static_cast<std::size_t>(range.end - range.first);
    const int jobs = static_cast<int>(std::min<std::int64_t>(
        options.jobs > 0 ? options.jobs : DefaultJobs(), std::max<std::int64_t>(1, count)));
    ProgressMeter meter(static_cast<long long>(count), "runs");
    RowSink sink(*table, count, meter);
    bool ok = true;
    if (jobs <= 1) {
        std::string row;
        for (std::int64_t r = range.first; ok && r < range.end; ++r)
            ok = RunRow(experiment, pictures.Pictures(), r, row, err) &&
                 sink.Put(static_cast<std::size_t>(r - range.first), row);
    } else {
        ok = RunInProcesses(experiment, pictures.Pictures(), range, jobs, sink, err);
    }
    meter.Finish();
    if (!ok || !sink.Complete()) {
        err << kProgram << ": " << options.experiment << ": the experiment did not finish\n";
        return kBatchFailed;
    }
    return table->Commit() ? kBatchOk : kBatchFailed;
}

namespace {

// A part's text: its header line and its rows by run number; false with what is wrong.
bool ReadPart(const std::string& path, std::string& header,
              std::map<std::int64_t, std::string>& rows, std::map<std::int64_t, std::string>& from,
              std::string& error) {
    std::unique_ptr<StdFile> file = StdFile::Open(path);
    if (!file) {
        error = path + ": the file cannot be opened";
        return false;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        const std::size_t n = file->Read(buffer, sizeof buffer);
        text.append(buffer, n);
        if (n < sizeof buffer)
            break;
    }
    const std::size_t headerEnd = text.find('\n');
    if (headerEnd == std::string::npos || text.rfind("run,", 0) != 0 || text.back() != '\n') {
        error = path + ": not a sweep table (no header line starting with 'run,')";
        return false;
    }
    const std::string partHeader = text.substr(0, headerEnd + 1);
    if (header.empty()) {
        header = partHeader;
    } else if (partHeader != header) {
        error = path + ": its columns are not those of " + from.begin()->second;
        return false;
    }
    for (std::size_t start = headerEnd + 1; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end + 1 - start);
        start = end + 1;
        std::int64_t run = 0;
        const std::size_t comma = line.find(',');
        if (comma == std::string::npos ||
            !ParseNumber(std::string_view(line).substr(0, comma), run) || run < 1) {
            error = path + ": a row without its run number: " + line.substr(0, line.size() - 1);
            return false;
        }
        const auto [it, added] = rows.emplace(run, line);
        if (!added) {
            error = path + ": run " + std::to_string(run) + " is also in " + from[run];
            return false;
        }
        from[run] = path;
    }
    if (from.empty())
        from[0] = path;  // remembered for the header's message
    return true;
}

}  // namespace

int RunMerge(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> parts;
    std::string output;
    bool help = false;
    std::string error;
    const bool read = ReadCommandWords(
        args, help,
        [&](const OptionWord& word, std::size_t& i) {
            if (word.name != "--out") {
                error = UnknownOptionText(word.name);
                return false;
            }
            if (!output.empty()) {
                error = RepeatedOptionText(word.name);
                return false;
            }
            std::string_view value;
            if (!TakeOptionValue(word, args, i, value) || value.empty()) {
                error = MissingValueText(word.name, "a file name or '-'");
                return false;
            }
            output = std::string(value);
            return true;
        },
        [&](const std::string& word) {
            parts.push_back(word);
            return true;
        });
    if (read && !help && parts.empty())
        error = "merge needs the parts to join";
    else if (read && !help && output.empty())
        error = "merge needs --out";
    if (!read || !error.empty()) {
        err << kProgram << ": " << error << "\n";
        return kBatchBadOptions;
    }
    if (help) {
        out << KivraBatchUsage();
        return kBatchOk;
    }
    std::string header;
    std::map<std::int64_t, std::string> rows;
    std::map<std::int64_t, std::string> from;
    for (const std::string& part : parts) {
        if (!ReadPart(part, header, rows, from, error)) {
            err << kProgram << ": " << error << "\n";
            return kBatchFailed;
        }
    }
    // The parts of one experiment cover its runs from 1 without a gap; a part left out shows
    // as one (the last part cannot be missed this way: a table does not say how long it is).
    std::int64_t expected = 1;
    for (const auto& [run, line] : rows) {
        if (run != expected) {
            err << kProgram << ": runs " << expected << " ... " << run - 1
                << " are in none of the parts\n";
            return kBatchFailed;
        }
        ++expected;
    }
    std::unique_ptr<JsonOutput> table = JsonOutput::Open(output, kProgram, "table", out, err);
    if (!table || !table->Write(header))
        return kBatchFailed;
    for (const auto& [run, line] : rows) {
        if (!table->Write(line))
            return kBatchFailed;
    }
    return table->Commit() ? kBatchOk : kBatchFailed;
}
