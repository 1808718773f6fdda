/*
 * Checks the dialog that asks for an export file and two figure options, without exporting
 * anything. Each test builds its own dialog on the stack from a path and a FigureOptions, changes
 * a field or presses a button, and reads the result back through path() and options(). Nothing is
 * shared between the tests, so their order does not matter. The browse test alone shows the dialog
 * and runs a nested modal loop.
 */
#include "tarvel/shell/export_figure_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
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

    // Browse asks with a save dialog for SVG files that asks before replacing one; the chosen
    // name (".svg" added) fills the field.
    void browseFillsTheFileName() {
        QTemporaryDir dir;
        ExportFigureDialog dialog(dir.filePath(QStringLiteral("old.svg")), FigureOptions{},
                                  nullptr);
        dialog.show();
        bool checked = false;
        // The timer fires inside the loop that click() starts below, so it must be set first; the
        // click returns when the file dialog has closed.
        QTimer::singleShot(0, [&] {
            auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(files);
            QCOMPARE(files->acceptMode(), QFileDialog::AcceptSave);
            QCOMPARE(files->nameFilters(), (QStringList{"SVG Files (*.svg)", "All Files (*)"}));
            QCOMPARE(files->defaultSuffix(), QStringLiteral("svg"));
            QVERIFY(!files->testOption(QFileDialog::DontConfirmOverwrite));
            QCOMPARE(QDir(files->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
            files->selectFile(dir.filePath(QStringLiteral("new")));
            checked = true;
            // QFileDialog makes accept() protected; through QDialog it is public.
            static_cast<QDialog*>(files)->accept();
        });
        QPushButton* browse = nullptr;
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Browse..."))
                browse = b;
        QVERIFY(browse);
        browse->click();
        // A failed check inside the lambda leaves just the lambda, so this flag shows that it ran
        // to the end.
        QVERIFY(checked);
        QCOMPARE(dialog.path(), dir.filePath(QStringLiteral("new.svg")));
    }
};

QTEST_MAIN(ExportFigureDialogTest)
#include "export_figure_dialog_test.moc"
