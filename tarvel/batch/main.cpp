#include <iostream>
#include <string>
#include <vector>

#include "platform/sys/file.h"
#include "platform/sys/temporary_cleanup.h"
#include "tarvel/batch/batch_runner.h"

int main(int argc, char** argv) {
    // Stopped by Ctrl-C or kill, the program leaves no half-written file behind.
    RemoveTemporariesOnTerminationSignals();
    // A device named on the command line (/dev/stdin, a terminal) is read as the user asked.
    StdFile::AllowCharacterDeviceInput(true);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return TarvelBatchMain(args, std::cout, std::cerr);
}
