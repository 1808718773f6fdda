#pragma once

#include <QStringList>

// The usage and the version: the words the program answers without a display.
//   tarvel [FILE.TVL]   the window, with FILE.TVL loaded once it is up
//   tarvel --help, -h   the usage on standard output, then the program ends
//   tarvel --version    the version on standard output, then the program ends
// Either switch wins over everything else on the line; other words are left to the window.
// Returns true when it wrote one of the two (the program then ends at once).
bool WriteTarvelCommandLineInformation(const QStringList& arguments);
