#pragma once

#include <iosfwd>
#include <string_view>

// The last step of a batch program: what it printed on standard output must have reached it.
// Flushes out; when out has failed (a full disk, a closed pipe) a run that would have ended
// with status 0 ends with 1 instead, after one line on err ("kivra-batch: cannot write to
// standard output"). Any other status is returned as it is, its message already given.
int FinishStandardOutput(int status, std::string_view program, std::ostream& out,
                         std::ostream& err);
