#include "kivra/shell/command_line.h"

namespace {

// An absolute path starts with '/' too: only the print switches are taken in that spelling.
bool IsSwitch(const QString& word) {
    if (word.size() < 2)
        return false;
    if (word.front() == u'-')
        return true;
    const QString name = word.mid(1).toLower();
    return word.front() == u'/' && (name == u"p" || name == u"pt");
}

}  // namespace

KivraCommandLine ParseCommandLine(const QStringList& arguments) {
    KivraCommandLine line;
    QStringList words;  // the plain words, in order, after the last print switch seen
    bool print = false;
    bool printTo = false;
    for (const QString& word : arguments) {
        if (!IsSwitch(word)) {
            words.append(word);
            continue;
        }
        const QString name = word.mid(1).toLower();
        if (name == u"p") {
            print = true;
            printTo = false;
        } else if (name == u"pt") {
            printTo = true;
            print = false;
        }
    }
    if (words.isEmpty())
        return line;
    line.file = words.at(0);
    if (printTo && words.size() >= 2) {
        line.action = KivraCommandLine::Action::PrintFileTo;
        line.printer = words.at(1);
    } else if (print || printTo) {
        // A /pt without its printer prints on the default one.
        line.action = KivraCommandLine::Action::PrintFile;
    } else {
        line.action = KivraCommandLine::Action::OpenFile;
    }
    return line;
}
