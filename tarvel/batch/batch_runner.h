#pragma once

#include <iosfwd>
#include <span>
#include <string>

#include "tarvel/batch/batch_options.h"

// Exit statuses of tarvel-batch.
constexpr int kBatchOk = 0;
constexpr int kBatchFailed = 1;      // a fatal error, a file not read or written, or a warning
constexpr int kBatchBadOptions = 2;  // an unknown option or a bad value

// Makes the clock as the program's window does when it is created, then runs the actions in
// order. State written to "-" goes to out; messages go to err (the clock's warning and fatal
// boxes go to the installed warning sink). Stops at the first fatal error or file not read or
// written. After any other warning (a value the clock refused, which leaves it as it was) the
// run goes on and ends with kBatchFailed.
int RunTarvelBatch(const BatchOptions& options, std::ostream& out, std::ostream& err);

// The whole program on the arguments after its name: parse, then run.
int TarvelBatchMain(std::span<const std::string> args, std::ostream& out, std::ostream& err);
