// Any bytes as the command line of a kivra-batch world run (see argument_list.h), parsed and,
// when the parser accepts it, run as the program runs it: the demo built, the steps taken, the
// background loaded and the outputs written, with the files in a private folder
// (batch_sandbox.h). Runs are kept small (a canvas of at most 64 x 64, at most 64 steps) so
// that many inputs are tried.
//
// Checked on every input: the run ends with one of the program's statuses, and the sanitizers
// watch everything the run does with the values the parser let through.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/argument_list.h"
#include "fuzz/batch_sandbox.h"
#include "fuzz/fuzz_support.h"
#include "kivra/batch/batch_main.h"
#include "kivra/batch/batch_options.h"
#include "kivra/batch/batch_runner.h"

namespace {

constexpr int kMaxSide = 64;
constexpr int kMaxSteps = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::BatchSandbox sandbox;
    FUZZ_CHECK(sandbox.Valid());
    fuzz::Sink().Reset();

    const std::vector<std::string> args = fuzz::ArgumentList(data, size);
    KivraBatchOptions options;
    std::string error;
    if (!ParseKivraBatchOptions(args, options, error) || options.help || options.width > kMaxSide ||
        options.height > kMaxSide || options.steps > kMaxSteps)
        return 0;
    // Without a seed the run would take the calendar time and differ from one try to the next.
    if (!options.seed)
        options.seed = 1;
    for (std::string* path : {&options.background, &options.out, &options.state, &options.trace})
        if (!path->empty())
            *path = sandbox.Map(*path);
    sandbox.Empty();
    std::ostringstream out, err;
    const int status = RunKivraBatch(options, out, err);
    FUZZ_CHECK(status == kBatchOk || status == kBatchFailed || status == kBatchBadOptions);
    return 0;
}
