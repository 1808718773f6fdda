#include "kivra/batch/batch_main.h"

#include <ostream>

#include "kivra/batch/convert_command.h"

namespace {

constexpr const char* kUsage = "usage: kivra-batch convert IN OUT";

}  // namespace

int KivraBatchMain(std::span<const std::string> args, std::ostream&, std::ostream& err) {
    if (!args.empty() && args[0] == "convert")
        return RunConvert(args.subspan(1), err);
    err << kUsage << "\n";
    return kBatchBadOptions;
}
