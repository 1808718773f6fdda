#pragma once

#include <QString>
#include <QStringList>

// What the program was asked to do at start, from the shell's standard command line:
//   kivra                  a new document
//   kivra FILE             a new default world titled with FILE's name
//   kivra /p FILE          FILE's world printed on the default printer, then the program ends
//   kivra /pt FILE PRINTER the same on the named printer; a PRINTER ending in ".pdf" (in any
//                          case) is a PDF file the page is written to
//   kivra --help           the usage on standard output, then the program ends
//   kivra --version        the version on standard output, then the program ends
// --help (or -h) and --version win over everything else on the line. Switches start with '-' or,
// for the print switches, '/' (any other word starting with '/' is an absolute path), matched
// without regard to case. An unknown switch, or a print switch without its FILE, is an Error
// (the program prints it with the usage on standard error and exits 2); words beyond the ones
// the line takes are passed over.
struct KivraCommandLine {
    enum class Action { NewDocument, OpenFile, PrintFile, PrintFileTo, Help, Version, Error };
    Action action = Action::NewDocument;
    QString file;
    QString printer;  // PrintFileTo only
    QString error;    // Error only: what is wrong, in a few words
};

// arguments without the program name.
KivraCommandLine ParseCommandLine(const QStringList& arguments);

// Whether PRINTER of /pt names a PDF file rather than a printer.
bool IsPdfFileName(const QString& printer);

// Help and Version: writes the usage or the version to standard output and returns true;
// false for every other action (nothing written). It needs no display, so the program calls
// it before it connects to one.
bool WriteCommandLineInformation(const KivraCommandLine& line);

// Error: writes "kivra: ERROR" and the usage to standard error and returns true; false for
// every other action (nothing written).
bool WriteCommandLineError(const KivraCommandLine& line);

// Whether the program prints and ends without showing a window (PrintFile, PrintFileTo).
bool PrintsWithoutWindow(const KivraCommandLine& line);

// The program's version, as --version and the About box show it.
QString ProgramVersion();
