#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "kivra/batch/batch_main.h"

// kivra-batch run in this process on a command line, with what it wrote and its exit status.
using Args = std::vector<std::string>;

struct BatchRun {
    int status;
    std::string out;
    std::string err;
};

inline BatchRun RunBatch(const Args& args) {
    std::ostringstream out, err;
    const int status = KivraBatchMain(args, out, err);
    return {status, out.str(), err.str()};
}
