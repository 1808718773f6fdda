/*
 * Turns lost output into a failing exit status.
 */
#include "common/standard_output.h"

#include <ostream>

int FinishStandardOutput(int status, std::string_view program, std::ostream& out,
                         std::ostream& err) {
    // Buffered text may fail only here, so the flush precedes the test.
    out.flush();
    if (out || status != 0)
        return status;
    err << program << ": cannot write to standard output\n";
    err.flush();
    return 1;
}
