// tarvel: draws the figure traced by a chain of rotating hands.
//
//   tarvel [FILE.TVL]
//
// A parameter file named on the command line is loaded once the window is up. After a fatal
// box (storage that cannot be had) the program ends with a failure status.
// TARVEL_COUNT_TICKS=1 writes the rate of the idle ticks to standard error once a second.

#include <QApplication>
#include <QPointer>
#include <cstdlib>

#include "platform/qt/qt_services.h"
#include "platform/sys/warning.h"
#include "tarvel/shell/main_window.h"

int main(int argc, char* argv[]) {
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
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        mainWindow.openFile(arguments.at(1));
    const int result = QApplication::exec();
    return FatalRequested() ? EXIT_FAILURE : result;
}
