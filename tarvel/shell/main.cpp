// tarvel: draws the figure traced by a chain of rotating hands.
//
//   tarvel [FILE.TVL]
//   tarvel --help, --version     the usage or the version on standard output
//
// A parameter file named on the command line is loaded once the window is up. After a fatal
// box (storage that cannot be had) the program ends with a failure status.
// TARVEL_COUNT_TICKS=1 writes the rate of the idle ticks to standard error once a second.

#include <QApplication>
#include <QPointer>
#include <cstdlib>

#include "platform/qt/qt_services.h"
#include "platform/sys/warning.h"
#include "tarvel/shell/command_line.h"
#include "tarvel/shell/main_window.h"

int main(int argc, char* argv[]) {
    // Before the application connects to a display: the usage and the version need none.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (WriteTarvelCommandLineInformation(arguments))
        return 0;

    QApplication app(argc, argv);
    QtServices services;

    // A fatal box shown while the window is being made ends the program before it runs.
    QPointer<MainWindow> window;
    services.SetFatalHandler([&window] {
        if (window)
            window->endAfterFatal();
    });
    MainWindow mainWindow;
    if (FatalRequested())
        return EXIT_FAILURE;
    window = &mainWindow;
    services.SetOwner(&mainWindow);

    const char* countTicks = std::getenv("TARVEL_COUNT_TICKS");
    if (countTicks && countTicks[0] == '1')
        mainWindow.reportTickRate();

    mainWindow.show();
    const QStringList words = QApplication::arguments();
    if (words.size() > 1)
        mainWindow.openFile(words.at(1));
    const int result = QApplication::exec();
    return FatalRequested() ? EXIT_FAILURE : result;
}
