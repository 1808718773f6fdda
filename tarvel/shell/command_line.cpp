#include "tarvel/shell/command_line.h"

namespace {

bool IsHelp(const std::string& arg) {
    return arg == "--help" || arg == "-h";
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string> args) {
    // A request for help or the version is answered whatever else the line holds.
    for (const std::string& arg : args) {
        if (arg == "--")
            break;
        if (IsHelp(arg))
            return {CommandLine::Action::kHelp, {}, {}};
        if (arg == "--version")
            return {CommandLine::Action::kVersion, {}, {}};
    }
    CommandLine line;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        if (!optionsEnded && arg == "--")
            optionsEnded = true;
        else if (!optionsEnded && arg.size() > 1 && arg[0] == '-')
            return {CommandLine::Action::kError, {}, "unknown option '" + arg + "'"};
        else if (line.file.empty())
            line.file = arg;
        else
            return {CommandLine::Action::kError, {}, "more than one file: '" + arg + "'"};
    }
    return line;
}

const char* CommandLineUsage() {
    return "usage: tarvel [FILE.TVL|PICTURE.png|DRAWING.svg]\n"
           "Draws the figure traced by a chain of rotating hands. A parameter file named here\n"
           "(or a PNG picture or SVG drawing tarvel made, which keeps its clock) is loaded once\n"
           "the window is up.\n"
           "  -h, --help     show this help and exit\n"
           "  --version      show the version and exit\n";
}

const char* VersionText() {
    return "Tarvel Clock, Ver 2.0, May 6, 1997\n";
}
