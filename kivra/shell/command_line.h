#pragma once

#include <QString>
#include <QStringList>

// What the program was asked to do at start, from the shell's standard command line:
//   kivra                  a new document
//   kivra FILE             a new default world titled with FILE's name
//   kivra /p FILE          FILE's world printed on the default printer, then the program ends
//   kivra /pt FILE PRINTER the same on the named printer
// Switches start with '-' or, for the print switches, '/' (any other word starting with '/' is
// an absolute path), matched without regard to case. An unknown switch is passed over; words
// beyond the ones a switch takes are passed over too.
struct KivraCommandLine {
    enum class Action { NewDocument, OpenFile, PrintFile, PrintFileTo };
    Action action = Action::NewDocument;
    QString file;
    QString printer;  // PrintFileTo only
};

// arguments without the program name.
KivraCommandLine ParseCommandLine(const QStringList& arguments);
