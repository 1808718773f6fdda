#pragma once

#include <span>
#include <string>

// The command line of the desktop program:
//
//   tarvel [FILE.TVL]        run, loading the parameter file once the window is up
//   tarvel --help | -h       the usage on standard output
//   tarvel --version         the program's name and version on standard output
//
// "--" ends the options, so a file whose name starts with '-' can still be named. Help and
// version win over anything else on the line; otherwise an unknown option or a second file is
// an error. The window system's own options (-platform, -style, ...) are taken out of the line
// by the application object first, so the file is looked for in what it leaves.
struct CommandLine {
    enum class Action { kRun, kHelp, kVersion, kError };
    Action action = Action::kRun;
    std::string file;   // kRun: the file to load, empty for none
    std::string error;  // kError: one line, without the program's name
};

// The arguments after the program's name.
CommandLine ParseCommandLine(std::span<const std::string> args);

const char* CommandLineUsage();
const char* VersionText();
