// tarvel: draws the figure traced by a chain of rotating hands.
//
//   tarvel [FILE.TVL]     (tarvel --help for the rest)
//
// A parameter file named on the command line is loaded once the window is up. After a fatal
// box (storage that cannot be had) the program ends with a failure status. --help and
// --version answer on standard output before any window or display is needed.
// TARVEL_COUNT_TICKS=1 writes the rate of the idle ticks to standard error once a second.

#include <QApplication>
#include <QPointer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/qt/qt_services.h"
#include "platform/sys/warning.h"
#include "tarvel/shell/command_line.h"
#include "tarvel/shell/main_window.h"

int main(int argc, char* argv[]) {
    // Help and the version are answered before any window system is reached, so they also
    // work without a display.
    const CommandLine asked = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (asked.action == CommandLine::Action::kHelp) {
        std::fputs(CommandLineUsage(), stdout);
        return EXIT_SUCCESS;
    }
    if (asked.action == CommandLine::Action::kVersion) {
        std::fputs(VersionText(), stdout);
        return EXIT_SUCCESS;
    }

    QApplication app(argc, argv);
    std::vector<std::string> args;
    for (const QString& arg : QApplication::arguments().mid(1))
        args.push_back(arg.toLocal8Bit().toStdString());
    const CommandLine line = ParseCommandLine(args);
    if (line.action != CommandLine::Action::kRun) {
        std::fprintf(stderr, "tarvel: %s\n%s", line.error.c_str(), CommandLineUsage());
        return 2;
    }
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
    if (!line.file.empty())
        mainWindow.openFile(QString::fromLocal8Bit(line.file.c_str()));
    const int result = QApplication::exec();
    return FatalRequested() ? EXIT_FAILURE : result;
}
