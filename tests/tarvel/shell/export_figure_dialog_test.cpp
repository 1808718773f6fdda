#include "tarvel/shell/export_figure_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class ExportFigureDialogTest : public QObject {
    Q_OBJECT

  private slots:
    // The dialog shows the options it was given and gives back what was chosen.
    void optionsInAndOut_data() {
        QTest::addColumn<bool>("hands");
        QTest::addColumn<double>("millimetres");
        QTest::newRow("defaults") << false << 0.25;
        QTest::newRow("hands, coarse") << true << 1.5;
        // The value passes through a QDoubleSpinBox, which rounds to its number of decimals. With
        // Qt's default of two, 0.001 would come back as 0, so this row needs at least three.
        QTest::newRow("smallest") << false << 0.001;
        QTest::newRow("largest") << true << 100.0;
    }
    void optionsInAndOut() {
        QFETCH(bool, hands);
        QFETCH(double, millimetres);
        ExportFigureDialog dialog(QStringLiteral("a.svg"), FigureOptions{hands, millimetres},
                                  nullptr);
        QCOMPARE(dialog.handsBox()->isChecked(), hands);
        QCOMPARE(dialog.options().hands, hands);
        QCOMPARE(dialog.options().millimetresPerPixel, millimetres);
        QCOMPARE(dialog.path(), QStringLiteral("a.svg"));
    }

    // Out-of-range sizes cannot be entered.
    void millimetresStayInRange() {
        ExportFigureDialog dialog(QString(), FigureOptions{}, nullptr);
        // setValue clamps to the box's range. With Qt's default range 1000.0 would end at 99.99.
        dialog.millimetresBox()->setValue(1000.0);
        QCOMPARE(dialog.options().millimetresPerPixel, FigureOptions::kMaxMillimetresPerPixel);
        dialog.millimetresBox()->setValue(0.0);
        QCOMPARE(dialog.options().millimetresPerPixel, FigureOptions::kMinMillimetresPerPixel);
    }

    void okNeedsAFileName() {
        ExportFigureDialog dialog(QString(), FigureOptions{}, nullptr);
        QPushButton* ok = dialog.buttons()->button(QDialogButtonBox::Ok);
        QVERIFY(!ok->isEnabled());
        // setText emits textChanged but not textEdited, so the button has to follow the former. A
        // plain isEmpty() test would enable it for these three spaces.
        dialog.pathField()->setText(QStringLiteral("   "));
        QVERIFY(!ok->isEnabled());
        dialog.pathField()->setText(QStringLiteral("f.svg"));
        QVERIFY(ok->isEnabled());
    }

    // What applies follows the file's kind: an SVG on the view's size or a paper, a plot on a
    // paper always (the view's size gives way to it), G-code with its pen lines and feed.
    void choicesFollowTheFilesKind_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plot");
        QTest::addColumn<bool>("gcode");
        QTest::newRow("svg") << "a.svg" << false << false;
        QTest::newRow("hpgl") << "a.hpgl" << true << false;
        QTest::newRow("plt") << "a.PLT" << true << false;
        QTest::newRow("gcode") << "a.gcode" << true << true;
    }
    void choicesFollowTheFilesKind() {
        QFETCH(QString, name);
        QFETCH(bool, plot);
        QFETCH(bool, gcode);
        int previews = 0;
        ExportFigureDialog dialog(name, FigureOptions{}, nullptr, PlotSettings{},
                                  [&](const PlotSettings&) {
                                      ++previews;
                                      PlotReport report;
                                      report.travelBeforeMm = 200.0;
                                      report.travelAfterMm = 50.0;
                                      report.drawnMm = 950.0;
                                      return std::optional<PlotReport>(report);
                                  });
        QCOMPARE(dialog.isPlot(), plot);
        QCOMPARE(dialog.pageBox()->currentIndex(), plot ? 1 : 0);  // A4 for a plot
        QCOMPARE(dialog.millimetresBox()->isEnabled(), !plot);
        QCOMPARE(dialog.marginBox()->isEnabled(), plot);
        QCOMPARE(dialog.penWidthBox()->isEnabled(), !plot);
        QCOMPARE(dialog.toleranceBox()->isEnabled(), plot);
        QCOMPARE(dialog.penUpField()->isEnabled(), gcode);
        QCOMPARE(dialog.feedBox()->isEnabled(), plot);
        QCOMPARE(previews > 0, plot);
        // 1000 mm at 2000 mm/min: half a minute.
        QCOMPARE(dialog.travelLabel()->text(),
                 plot ? QStringLiteral("Pen-up travel 200.0 mm before ordering, 50.0 mm after; "
                                       "950.0 mm drawn in 0 strokes of 0 points (0 before "
                                       "simplifying); about 30 s at 2000 mm/min.")
                      : QString());
        QPushButton* ok = dialog.buttons()->button(QDialogButtonBox::Ok);
        QVERIFY(ok->isEnabled());
        dialog.penUpField()->setText(QString());
        QCOMPARE(ok->isEnabled(), !gcode);
    }

    // The page and plot choices go in and come back out.
    void pageAndPlotChoicesInAndOut() {
        FigureOptions options;
        options.page = PageOf(*FindPaperSize("letter"), true, 12.0);
        options.penMillimetres = 0.4;
        PlotSettings plot;
        plot.toleranceMm = 0.2;
        plot.penUp = "G0 Z5";
        plot.penDown = "G1 Z0";
        plot.feedMmPerMinute = 3000.0;
        ExportFigureDialog dialog(QStringLiteral("a.svg"), options, nullptr, plot);
        QCOMPARE(dialog.pageBox()->currentText(), QStringLiteral("Letter"));
        QVERIFY(dialog.landscapeBox()->isChecked());
        QVERIFY(dialog.options().page == options.page);
        QCOMPARE(dialog.options().penMillimetres, 0.4);
        const PlotSettings out = dialog.plotSettings();
        QVERIFY(out.page == *options.page);
        QCOMPARE(out.toleranceMm, 0.2);
        QCOMPARE(out.penUp, plot.penUp);
        QCOMPARE(out.penDown, plot.penDown);
        QCOMPARE(out.feedMmPerMinute, 3000.0);
        // Back to the view's size: no page for the SVG.
        dialog.pageBox()->setCurrentIndex(0);
        QVERIFY(!dialog.options().page);
        QVERIFY(dialog.millimetresBox()->isEnabled());
        QVERIFY(!dialog.marginBox()->isEnabled());
    }

    // A margin that leaves no room says so instead of the travel.
    void noRoomIsSaid() {
        ExportFigureDialog dialog(QStringLiteral("a.hpgl"), FigureOptions{}, nullptr,
                                  PlotSettings{},
                                  [](const PlotSettings&) { return std::optional<PlotReport>(); });
        QCOMPARE(dialog.travelLabel()->text(),
                 QStringLiteral("The margins leave no room for the figure."));
    }

    // Browse asks with a save dialog for SVG files that asks before replacing one; the chosen
    // name (".svg" added) fills the field.
    void browseFillsTheFileName() {
        QTemporaryDir dir;
        ExportFigureDialog dialog(dir.filePath(QStringLiteral("old.svg")), FigureOptions{},
                                  nullptr);
        dialog.show();
        bool checked = false;
        QTimer::singleShot(0, [&] {
            auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(files);
            QCOMPARE(files->acceptMode(), QFileDialog::AcceptSave);
            QCOMPARE(files->nameFilters(),
                     (QStringList{"SVG Files (*.svg)", "HPGL Files (*.hpgl *.plt)",
                                  "G-code Files (*.gcode)", "All Files (*)"}));
            QCOMPARE(files->defaultSuffix(), QStringLiteral("svg"));
            QVERIFY(!files->testOption(QFileDialog::DontConfirmOverwrite));
            QCOMPARE(QDir(files->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
            files->selectFile(dir.filePath(QStringLiteral("new")));
            checked = true;
            static_cast<QDialog*>(files)->accept();
        });
        QPushButton* browse = nullptr;
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Browse..."))
                browse = b;
        QVERIFY(browse);
        browse->click();
        QVERIFY(checked);
        QCOMPARE(dialog.path(), dir.filePath(QStringLiteral("new.svg")));
    }
};

QTEST_MAIN(ExportFigureDialogTest)
#include "export_figure_dialog_test.moc"
