#pragma once

#include <iosfwd>
#include <span>
#include <string>

// Exit statuses of kivra-batch.
constexpr int kBatchOk = 0;
constexpr int kBatchFailed = 1;      // a file not read or written (the warning says which)
constexpr int kBatchBadOptions = 2;  // a bad command line (one line on err says why)

// The whole program on the arguments after its name: "convert IN OUT" converts a BMP file;
// anything else is the options of a world run (batch_options.h, batch_runner.h), parsed and
// then run. Messages about the command line and the JSON files go to err; the programs'
// warning boxes go to the installed warning sink (standard error by default).
int KivraBatchMain(std::span<const std::string> args, std::ostream& out, std::ostream& err);
