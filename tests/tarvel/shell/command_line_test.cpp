/*
 * Checks the command line from two sides: ParseCommandLine is called directly on argument lists,
 * and the built program is started as a child process to see what it prints and how it exits. Qt
 * Test runs a slot ending in _data first and then its namesake once per row, with the values
 * passed by column name through QFETCH. The slots share no state, so each can be run alone.
 */
#include "tarvel/shell/command_line.h"

#include <QProcess>
#include <QtTest>
#include <string>
#include <vector>

// Test columns hold their values by metatype, so the enum has to be known to Qt before addColumn
// and QFETCH use it.
Q_DECLARE_METATYPE(CommandLine::Action)

class CommandLineTest : public QObject {
    Q_OBJECT

  private slots:
    void parse_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<CommandLine::Action>("action");
        QTest::addColumn<QString>("file");
        using A = CommandLine::Action;
        QTest::newRow("nothing") << QStringList{} << A::kRun << "";
        QTest::newRow("a file") << QStringList{"clock.TVL"} << A::kRun << "clock.TVL";
        QTest::newRow("help") << QStringList{"--help"} << A::kHelp << "";
        QTest::newRow("short help") << QStringList{"-h"} << A::kHelp << "";
        QTest::newRow("version") << QStringList{"--version"} << A::kVersion << "";
        QTest::newRow("help after a file") << QStringList{"clock.TVL", "--help"} << A::kHelp << "";
        // Help wins even when the bad option comes before it, so the parser cannot stop at the
        // first error.
        QTest::newRow("help beside a bad option")
            << QStringList{"--bad", "--help"} << A::kHelp << "";
        // After "--" nothing is read as an option, so "--help" comes back as the file to open.
        QTest::newRow("a file named like an option after --")
            << QStringList{"--", "--help"} << A::kRun << "--help";
        QTest::newRow("a lone dash is a file name") << QStringList{"-"} << A::kRun << "-";
        QTest::newRow("unknown option") << QStringList{"--rate"} << A::kError << "";
        // On an error the file stays empty, although the first name taken alone would have been
        // accepted.
        QTest::newRow("two files") << QStringList{"a.TVL", "b.TVL"} << A::kError << "";
    }
    void parse() {
        QFETCH(QStringList, args);
        QFETCH(CommandLine::Action, action);
        QFETCH(QString, file);
        std::vector<std::string> list;
        for (const QString& a : args)
            list.push_back(a.toStdString());
        const CommandLine line = ParseCommandLine(list);
        QCOMPARE(line.action, action);
        QCOMPARE(QString::fromStdString(line.file), file);
        // Holds both ways: an error must bring a message, and the other actions must leave it
        // empty.
        QCOMPARE(line.error.empty(), action != CommandLine::Action::kError);
    }

    // The program itself answers on standard output and ends at once, without a window or a
    // message box, also where there is no display at all.
    void programAnswersWithoutAWindow_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("expected");
        QTest::newRow("help") << "--help" << QString::fromLatin1(CommandLineUsage());
        QTest::newRow("short help") << "-h" << QString::fromLatin1(CommandLineUsage());
        QTest::newRow("version") << "--version" << QString::fromLatin1(VersionText());
    }
    void programAnswersWithoutAWindow() {
        QFETCH(QString, option);
        QFETCH(QString, expected);
        // The display variables are removed in both passes. The first pass also names no platform
        // plugin, so a program that tried to open a window would have nothing to connect to; the
        // second offers the offscreen one.
        for (const bool display : {false, true}) {
            QProcess program;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.remove(QStringLiteral("DISPLAY"));
            env.remove(QStringLiteral("WAYLAND_DISPLAY"));
            if (display)
                env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            else
                env.remove(QStringLiteral("QT_QPA_PLATFORM"));
            program.setProcessEnvironment(env);
            program.start(QStringLiteral(TARVEL_PROGRAM), {option});
            QVERIFY(program.waitForStarted());
            const bool ended = program.waitForFinished(10000);
            // QVERIFY2 returns from the slot on failure, so a hanging child is ended before it.
            if (!ended)
                program.kill();
            QVERIFY2(ended, "the program did not end by itself");
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program.exitCode(), 0);
            QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()), expected);
            // Even a stray warning on standard error fails the row.
            QCOMPARE(program.readAllStandardError(), QByteArray());
        }
    }

    void programRefusesAnUnknownOption() {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(TARVEL_PROGRAM), {QStringLiteral("--rate")});
        QVERIFY(program.waitForStarted());
        const bool ended = program.waitForFinished(10000);
        if (!ended)
            program.kill();
        QVERIFY(ended);
        QCOMPARE(program.exitCode(), 2);
        // Only this line is required, so further text around it is allowed.
        QVERIFY(program.readAllStandardError().contains("tarvel: unknown option '--rate'\n"));
    }
};

// The test process itself gets no GUI application and so needs no display.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
