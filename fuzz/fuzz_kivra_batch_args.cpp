// Any bytes as the command line of a kivra-batch run (see argument_list.h), given to its
// parser, which runs nothing.
//
// Checked on every input: a refusal comes with a one-line message; an acceptance holds only
// values that the options allow (demo id, step count, finite time step and cursor, run speed
// within the dialog's range, canvas size, file names).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/option_values.h"
#include "fuzz/argument_list.h"
#include "fuzz/fuzz_support.h"
#include "kivra/batch/batch_options.h"
#include "kivra/world/demo_worlds.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> args = fuzz::ArgumentList(data, size);
    KivraBatchOptions options;
    std::string error;
    if (!ParseKivraBatchOptions(args, options, error)) {
        FUZZ_CHECK(!error.empty() && error.find('\n') == std::string::npos);
        return 0;
    }
    FUZZ_CHECK(FindDemo(options.demo) != nullptr);
    FUZZ_CHECK(options.steps >= 0);
    FUZZ_CHECK(!options.dt || std::isfinite(*options.dt));
    FUZZ_CHECK(!options.runSpeed || (*options.runSpeed >= -10.0 && *options.runSpeed <= 10.0));
    FUZZ_CHECK(!options.cursor ||
               (std::isfinite(options.cursor->x) && std::isfinite(options.cursor->y)));
    FUZZ_CHECK(options.width >= 1 && options.width <= kMaxBatchPixelSize);
    FUZZ_CHECK(options.height >= 1 && options.height <= kMaxBatchPixelSize);
    FUZZ_CHECK(options.background != "-" && options.out != "-");
    return 0;
}
