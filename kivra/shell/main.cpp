// kivra: a multi-document world of critters moving over a background picture.
//
//   kivra [FILE]                 a new world (titled with FILE's name when one is given)
//   kivra /p FILE                FILE's world printed on the default printer, then exit
//   kivra /pt FILE PRINTER       the same on the named printer (a PRINTER ending in .pdf: a
//                                PDF file)
//   kivra --help, --version      the usage or the version on standard output
//
// An unknown switch gets the usage on standard error and exit status 2. Printing from the
// command line shows no window: it needs no display (without one it runs on Qt's offscreen
// platform), and its failures go to standard error, exit status 1.
//
// KIVRA_COUNT_STEPS=1 writes the rate of the idle steps to standard error once a second.

#include <QApplication>
#include <QGuiApplication>
#include <cstdlib>

#include "kivra/resources/kivra_resources.h"
#include "kivra/shell/command_line.h"
#include "kivra/shell/kivra_app.h"
#include "kivra/shell/main_frame.h"
#include "platform/qt/qt_services.h"
#include "platform/sys/warning.h"

namespace {

// A display to connect to, unless a platform is chosen by hand.
bool HasDisplay() {
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool BoxesCanBeSeen() {
    const QString platform = QGuiApplication::platformName();
    return platform != u"offscreen" && platform != u"minimal";
}

}  // namespace

int main(int argc, char* argv[]) {
    // Before the application connects to a display: the usage and the version need none.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const KivraCommandLine line = ParseCommandLine(arguments);
    if (WriteCommandLineInformation(line))
        return 0;
    if (WriteCommandLineError(line))
        return 2;
    const bool windowless = PrintsWithoutWindow(line);
    if (windowless && !HasDisplay())
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    // Reads the screen metrics, so the documents' canvases get the real full-screen size.
    QtServices services;
    // A box nobody can see would wait for ever: such runs report on standard error.
    if (windowless || !BoxesCanBeSeen())
        SetWarningSink(nullptr);
    RegisterKivraResources();

    CKivraApp kivra;
    services.SetOwner(kivra.MainFrame());
    const char* countSteps = std::getenv("KIVRA_COUNT_STEPS");
    if (countSteps && countSteps[0] == '1')
        kivra.ReportStepRate();

    if (!kivra.InitInstance(QApplication::arguments().mid(1)))
        return kivra.ExitCode();
    return QApplication::exec();
}
