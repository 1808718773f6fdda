#include "kivra/shell/command_line.h"

#include <cstdio>

namespace {

const char kUsage[] =
    "usage: kivra [FILE]\n"
    "       kivra /p FILE\n"
    "       kivra /pt FILE PRINTER\n"
    "A multi-document world of critters moving over a background picture.\n"
    "  FILE              a world file to open (a world the program saved; an empty\n"
    "                    file is a new default world), titled with FILE's name\n"
    "  /p FILE           FILE's world printed on the default printer, then exit\n"
    "  /pt FILE PRINTER  the same on PRINTER; a PRINTER ending in .pdf is a PDF file\n"
    "                    that gets the page\n"
    "  -h, --help        this text\n"
    "  --version         the program's version\n"
    "The switches may also start with '-'. KIVRA_COUNT_STEPS=1 writes the rate of the\n"
    "idle steps to standard error once a second.\n";

const char kVersion[] = "kivra " KT_VERSION "\n";  // as ProgramVersion()

// An absolute path starts with '/' too: only the print switches are taken in that spelling.
bool IsSwitch(const QString& word) {
    // A lone '-' or '/' is a plain word.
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
    QString printSwitch;
    for (const QString& word : arguments) {
        if (!IsSwitch(word)) {
            words.append(word);
            continue;
        }
        const QString name = word.mid(1).toLower();
        if (name == u"-help" || name == u"h") {
            line.action = KivraCommandLine::Action::Help;
            return line;
        }
        if (name == u"-version") {
            line.action = KivraCommandLine::Action::Version;
            return line;
        }
        if (name == u"p") {
            print = true;
            printTo = false;
        } else if (name == u"pt") {
            printTo = true;
            print = false;
        } else {
            line.action = KivraCommandLine::Action::Error;
            line.error = QStringLiteral("unknown option '%1'").arg(word);
        }
        if (print || printTo)
            printSwitch = word;
    }
    if (line.action == KivraCommandLine::Action::Error)
        return line;
    if (words.isEmpty()) {
        if (print || printTo) {
            line.action = KivraCommandLine::Action::Error;
            line.error = QStringLiteral("option '%1' needs a world FILE").arg(printSwitch);
        }
        return line;
    }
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

bool IsPdfFileName(const QString& printer) {
    return printer.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

bool WriteCommandLineInformation(const KivraCommandLine& line) {
    const char* text = nullptr;
    if (line.action == KivraCommandLine::Action::Help)
        text = kUsage;
    else if (line.action == KivraCommandLine::Action::Version)
        text = kVersion;
    if (!text)
        return false;
    std::fputs(text, stdout);
    std::fflush(stdout);
    return true;
}

bool WriteCommandLineError(const KivraCommandLine& line) {
    if (line.action != KivraCommandLine::Action::Error)
        return false;
    std::fprintf(stderr, "kivra: %s\n%s", line.error.toLocal8Bit().constData(), kUsage);
    std::fflush(stderr);
    return true;
}

bool PrintsWithoutWindow(const KivraCommandLine& line) {
    return line.action == KivraCommandLine::Action::PrintFile ||
           line.action == KivraCommandLine::Action::PrintFileTo;
}

QString ProgramVersion() {
    return QStringLiteral(KT_VERSION);
}
