#include "kivra/batch/batch_main.h"

#include <ostream>

#include "common/standard_output.h"
#include "kivra/batch/batch_options.h"
#include "kivra/batch/batch_runner.h"
#include "kivra/batch/convert_command.h"
#include "kivra/batch/sweep_command.h"

namespace {

constexpr const char* kProgram = "kivra-batch";

int RunKivraBatchMain(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    if (!args.empty() && args[0] == "convert")
        return RunConvert(args.subspan(1), err);
    if (!args.empty() && args[0] == "sweep")
        return RunSweep(args.subspan(1), out, err);
    if (!args.empty() && args[0] == "merge")
        return RunMerge(args.subspan(1), out, err);
    if (args.size() == 1 && args[0] == "--version") {
        out << kProgram << " " << KT_VERSION << "\n";
        return kBatchOk;
    }
    KivraBatchOptions options;
    std::string error;
    if (!ParseKivraBatchOptions(args, options, error)) {
        err << kProgram << ": " << error << "\n";
        return kBatchBadOptions;
    }
    if (options.help) {
        out << KivraBatchUsage();
        return kBatchOk;
    }
    return RunKivraBatch(options, out, err);
}

}  // namespace

int KivraBatchMain(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    return FinishStandardOutput(RunKivraBatchMain(args, out, err), kProgram, out, err);
}
