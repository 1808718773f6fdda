/*
 * Looks for a help or version word among the arguments, writes the matching text to standard
 * output and tells the caller through the result whether it did.
 */
#include "tarvel/shell/command_line.h"

#include <cstdio>

namespace {

const char kUsage[] =
    "usage: tarvel [FILE.TVL]\n"
    "Draws the figure traced by a chain of rotating hands.\n"
    "  FILE.TVL          a parameter file loaded once the window is up\n"
    "  -h, --help        this text\n"
    "  --version         the program's version\n"
    "TARVEL_COUNT_TICKS=1 writes the rate of the idle ticks to standard error once a\n"
    "second.\n";

const char kVersion[] = "tarvel 2.0\n";

}  // namespace

bool WriteTarvelCommandLineInformation(const QStringList& arguments) {
    const char* text = nullptr;
    // The first match decides: with --version ahead of -h only the version is written. Words that
    // match neither are passed over without complaint.
    for (const QString& word : arguments) {
        if (word == u"--help" || word == u"-h") {
            text = kUsage;
            break;
        }
        if (word == u"--version") {
            text = kVersion;
            break;
        }
    }
    if (!text)
        return false;
    std::fputs(text, stdout);
    std::fflush(stdout);
    return true;
}
