// Any bytes as the command line of tarvel-batch (see argument_list.h), parsed and, when the
// parser accepts it, run as the program runs it: every action on the clock, the view and the
// canvas, with its files in a private folder (batch_sandbox.h). Runs are kept small (a canvas of
// at most 64 x 64, at most 256 ticks, at most 64 hands) so that many inputs are tried.
//
// Checked on every input: the run ends with one of the program's statuses, and the sanitizers
// watch everything the actions do with the values the parser let through.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/argument_list.h"
#include "fuzz/batch_sandbox.h"
#include "fuzz/fuzz_support.h"
#include "tarvel/batch/batch_options.h"
#include "tarvel/batch/batch_runner.h"

namespace {

constexpr int kMaxSide = 64;
constexpr long kMaxTicks = 256;
constexpr int kMaxHands = 64;

// False for a run too large to be worth its time; paths are moved into the sandbox.
bool KeepSmall(BatchOptions& options, const fuzz::BatchSandbox& sandbox) {
    if (options.width > kMaxSide || options.height > kMaxSide)
        return false;
    long ticks = 0;
    for (BatchAction& action : options.actions) {
        if (action.kind == BatchActionKind::kSteps && (ticks += action.integer) > kMaxTicks)
            return false;
        if (action.kind == BatchActionKind::kHands && action.integer > kMaxHands)
            return false;
        if (!action.path.empty())
            action.path = sandbox.Map(action.path);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::BatchSandbox sandbox;
    FUZZ_CHECK(sandbox.Valid());
    fuzz::Sink().Reset();

    const std::vector<std::string> args = fuzz::ArgumentList(data, size);
    BatchOptions options;
    std::string error;
    if (!ParseBatchOptions(args, options, error) || options.help || !KeepSmall(options, sandbox))
        return 0;
    sandbox.Empty();
    std::ostringstream out, err;
    const int status = RunTarvelBatch(options, out, err);
    FUZZ_CHECK(status == kBatchOk || status == kBatchFailed || status == kBatchBadOptions);
    return 0;
}
