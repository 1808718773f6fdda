// kivra: a multi-document world of critters moving over a background picture.
//
//   kivra [FILE]                 a new world (titled with FILE's name when one is given)
//   kivra /p FILE                FILE's world printed on the default printer, then exit
//   kivra /pt FILE PRINTER       the same on the named printer (a PRINTER ending in .pdf: a
//                                PDF file)
//   kivra --help, --version      the usage or the version on standard output
//
// KIVRA_COUNT_STEPS=1 writes the rate of the idle steps to standard error once a second.

#include <QApplication>
#include <cstdlib>

#include "kivra/resources/kivra_resources.h"
#include "kivra/shell/command_line.h"
#include "kivra/shell/kivra_app.h"
#include "kivra/shell/main_frame.h"
#include "platform/qt/qt_services.h"

int main(int argc, char* argv[]) {
    // Before the application connects to a display: the usage and the version need none.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (WriteCommandLineInformation(ParseCommandLine(arguments)))
        return 0;

    QApplication app(argc, argv);
    // Reads the screen metrics, so the documents' canvases get the real full-screen size.
    QtServices services;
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
