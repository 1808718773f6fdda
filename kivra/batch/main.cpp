#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "common/progress_meter.h"
#include "kivra/batch/batch_main.h"
#include "platform/sys/file.h"
#include "platform/sys/temporary_cleanup.h"

int main(int argc, char** argv) {
    // Stopped by Ctrl-C or kill, the program leaves no half-written file behind.
    RemoveTemporariesOnTerminationSignals();
    // A device named on the command line (/dev/stdin, a terminal) is read as the user asked.
    StdFile::AllowCharacterDeviceInput(true);
    // Long films show a progress bar, on a terminal only: a log or a pipe gets no bar.
    ProgressMeter::ShowOnTerminal(isatty(STDERR_FILENO) == 1);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return KivraBatchMain(args, std::cout, std::cerr);
}
