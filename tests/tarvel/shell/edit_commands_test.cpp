#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <bit>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/picture_format.h"
#include "common/random.h"
#include "platform/sys/warning_capture.h"
#include "tarvel/clock/clock_file.h"
#include "tarvel/clock/display_style.h"
#include "tarvel/clock/hand.h"
#include "tarvel/clock/presets.h"
#include "tarvel/session/clock_history.h"
#include "tarvel/session/field_text.h"
#include "tarvel/shell/clock_area.h"
#include "tarvel/shell/edit_commands.h"
#include "tarvel/shell/preset_list.h"
#include "tests/tarvel/shell/shell_test_support.h"

namespace {

using P = ParametersDialog;

// Stricter than ==: 0.0 and -0.0 count as different, while a NaN equals another with the same
// bits.
bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Every hand record, to the bit.
bool SameHands(const TarvelClock& a, const TarvelClock& b) {
    if (a.hands.size() != b.hands.size())
        return false;
    // Runs over the stored records, not up to handCount, so any record kept beyond the hands in
    // use must match too.
    for (std::size_t i = 0; i < a.hands.size(); ++i) {
        const Hand& p = a.hands[i];
        const Hand& q = b.hands[i];
        if (p.color != q.color || !SameBits(p.rate, q.rate) || !SameBits(p.length, q.length) ||
            !SameBits(p.phase, q.phase))
            return false;
    }
    return true;
}

// World positions only: the window positions are the last projection's, which the next frame
// writes anew.
bool SamePositions(const std::vector<PlotPoint>& a, const std::vector<PlotPoint>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!SameBits(a[i].x, b[i].x) || !SameBits(a[i].y, b[i].y))
            return false;
    }
    return true;
}

// Settings and view to the bit, and the trace just restarted: what Reset of the state gives.
bool RestoredTo(const TarvelSession& s, const ClockState& state) {
    // Reset is run on a copy because the snapshot is const; the copy then supplies the expected
    // first mark, tips and capacity. Since time 0 and a single mark are required, this check
    // belongs right after an undo or redo, before another tick.
    TarvelClock reset = state.clock;
    reset.Reset();
    return SameHands(s.clock, state.clock) && state.SameSettings(s.clock, s.view) &&
           s.clock.time == 0.0 && s.clock.markCount() == 1 &&
           SamePositions(s.clock.marks, reset.marks) && SamePositions(s.clock.tips, reset.tips) &&
           s.clock.markCapacity == reset.markCapacity;
}

// Sends real mouse and key events, so the field reacts as it does to a user, which setText would
// not ensure. Backspace removes the selected old text first. The value is not committed here; the
// caller presses Return.
void TypeInto(QLineEdit* edit, const QString& text) {
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Shortcut keys and focus depend on the active window, and activation may arrive late, so this
// waits for it. A timeout only warns, and the test goes on to its own checks.
void Activate(QWidget* window) {
    window->activateWindow();
    if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }))
        qWarning("%s did not become active", qPrintable(window->windowTitle()));
}

// Cuts the text after 4 + 4 * (handCount + 1) lines: for 3 hands that is 4 + 16 = 20. What follows
// is left out of the comparison. The min keeps resize from padding a shorter text with empty
// lines, which would hide that it is short.
std::vector<std::string> TakenLines(const std::string& text, int handCount) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    lines.resize(std::min(lines.size(), static_cast<std::size_t>(4 + 4 * (handCount + 1))));
    return lines;
}

}  // namespace

class EditCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls init before and cleanup after each data row, so every row has its own window
    // and an empty history. Seeding comes after the window is built, so numbers drawn while
    // building it cannot shift the sequence.
    void init() {
        window_ = ShownMainWindow();
        // Rearranging and randomizing draw from the generator: the same draws every run.
        SeedRandom(20240611);
    }
    void cleanup() { window_.reset(); }

    void editMenuItems() {
        QStringList found;
        QStringList menus;
        for (QAction* top : window_->menuBar()->actions()) {
            menus << top->text();
            if (top->text() == "&Edit") {
                for (QAction* item : top->menu()->actions()) {
                    if (!item->isSeparator())
                        found << item->text();
                }
            }
        }
        // Only the first three menus are fixed; later ones may change without failing this test.
        QCOMPARE(menus.mid(0, 3), (QStringList{"&File", "&Edit", "&Controls"}));
        QCOMPARE(found, (QStringList{"&Undo", "&Redo", "Copy Clock", "Paste Clock"}));
        EditCommands* edit = window_->editCommands();
        // keysUndoAndRedo presses these same keys, including both for redo.
        QCOMPARE(edit->undoAction()->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+Z")});
        QCOMPARE(edit->redoAction()->shortcuts(),
                 (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
        // Nothing to undo at start.
        QVERIFY(!edit->undoAction()->isEnabled());
        QVERIFY(!edit->redoAction()->isEnabled());
    }

    // Every kind of change the user can make, made through its control; Undo puts back the
    // clock and the view to the bit with the trace restarted, and every open dialog shows the
    // restored clock; Redo brings the change back the same way.
    void undoRestoresEachKindOfChange_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");  // of the change, in the Edit menu
        const std::pair<const char*, const char*> kinds[] = {
            {"time step field", "Time Step"},
            {"hand count field", "Number of Hands"},
            {"hand id field", "Hand ID #"},
            {"length field", "Length"},
            {"rate field", "Rate"},
            {"phase field", "Phase"},
            {"randomize", "Randomize"},
            {"rearrange", "Rearrange"},
            {"preset", "Preset Pentagon"},
            {"hand count up", "Hand Count"},
            {"hand count down", "Hand Count"},
            {"hand count past the capacity", "Number of Hands"},
            {"clock speed up", "Clock Speed"},
            {"clock speed down", "Clock Speed"},
            {"reset", "Reset"},
            {"open", "Open other.TVL"},
            {"paste", "Paste Clock"},
            {"zoom in", "Zoom In"},
            {"zoom out", "Zoom Out"},
            {"hands style", "Display"},
            {"pies style", "Display"},
            {"erase off", "Erase Old Images"},
            {"preserve circles off", "Preserve Circles"},
        };
        for (const auto& [kind, name] : kinds)
            QTest::newRow(kind) << QString::fromLatin1(kind) << QString::fromLatin1(name);
    }
    void undoRestoresEachKindOfChange() {
        QFETCH(QString, kind);
        TarvelSession& s = *window_->session();
        s.clock.SetLength(0, 1.25);
        s.clock.SetRate(0, -2.0);
        s.clock.SetPhase(0, 0.7853981);
        s.clock.SetHandCount(6);
        s.clock.Reset();
        s.view.Zoom(0.5, 0.25, 0.75);
        auto* parameters =
            OpenDialog(*window_, window_->parametersAction(), &MainWindow::parametersDialog);
        auto* zap = OpenDialog(*window_, window_->quickZapAction(), &MainWindow::quickZapDialog);
        auto* view = OpenDialog(*window_, window_->viewAction(), &MainWindow::viewDialog);
        QVERIFY(parameters && zap && view);
        s.randomizeFlags =
            RANDOM_HAND_COUNT | RANDOM_COLORS | RANDOM_RATES | RANDOM_LENGTHS | RANDOM_PHASES;
        QTemporaryDir dir;
        for (int i = 0; i < 20; ++i)
            window_->tick();

        const ClockState before = CaptureState(s.clock, s.view);
        makeChange(kind, dir);
        for (int i = 0; i < 5; ++i)
            window_->tick();
        QVERIFY2(!before.SameSettings(s.clock, s.view), "the change changed nothing");
        QCOMPARE(s.history.UndoCount(), 1);
        const ClockState after = CaptureState(s.clock, s.view);
        EditCommands* edit = window_->editCommands();
        QVERIFY(edit->undoAction()->isEnabled());
        QFETCH(QString, name);
        QCOMPARE(edit->undoAction()->text(), "&Undo " + name);

        edit->undoAction()->trigger();
        QVERIFY(RestoredTo(s, before));
        QCOMPARE(edit->undoAction()->text(), QStringLiteral("&Undo"));
        QCOMPARE(edit->redoAction()->text(), "&Redo " + name);
        QVERIFY(IsBlack(*s.canvas.Picture()));
        QVERIFY(!edit->undoAction()->isEnabled());
        QVERIFY(edit->redoAction()->isEnabled());
        checkDialogsShow(s);

        window_->tick();
        edit->redoAction()->trigger();
        QVERIFY(RestoredTo(s, after));
        QVERIFY(!edit->redoAction()->isEnabled());
        checkDialogsShow(s);
    }

    // The keys work in the main window and while a dialog without text fields is active.
    void keysUndoAndRedo_data() {
        QTest::addColumn<bool>("fromDialog");
        QTest::newRow("main window") << false;
        QTest::newRow("view dialog") << true;
    }
    void keysUndoAndRedo() {
        QFETCH(bool, fromDialog);
        TarvelSession& s = *window_->session();
        ViewDialog* view = OpenDialog(*window_, window_->viewAction(), &MainWindow::viewDialog);
        QVERIFY(view);
        // The starting style must not be DISPLAY_HANDS, or the first click would change nothing
        // and the count below would be 1.
        const int style = s.clock.displayStyle;
        view->styleButtons()->button(DISPLAY_HANDS)->click();
        view->styleButtons()->button(DISPLAY_PIES)->click();
        QCOMPARE(s.history.UndoCount(), 2);
        window_->tick();
        QWidget* target = fromDialog ? static_cast<QWidget*>(view) : window_.get();
        Activate(target);

        // The styles run start, hands, pies. Two undos walk back to hands and then to the start;
        // Ctrl+Shift+Z goes forward to hands and Ctrl+Y to pies, so both redo keys are used.
        QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(s.clock.displayStyle, DISPLAY_HANDS);
        QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(s.clock.displayStyle, style);
        QVERIFY(view->styleButtons()->button(style)->isChecked());
        QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(s.clock.displayStyle, DISPLAY_HANDS);
        QTest::keyClick(target, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(s.clock.displayStyle, DISPLAY_PIES);
        QVERIFY(view->styleButtons()->button(DISPLAY_PIES)->isChecked());
    }

    // The keys undo the clock from a dialog's text field too, once what it holds was applied:
    // after a value typed into Parameters and Enter, after a preset picked in Quick Zap. While a
    // field holds typing not yet applied, the keys are the field's.
    void keysUndoAndRedoFromDialogFields() {
        TarvelSession& s = *window_->session();
        ParametersDialog* parameters =
            OpenDialog(*window_, window_->parametersAction(), &MainWindow::parametersDialog);
        QVERIFY(parameters);
        QLineEdit* rate = parameters->field(P::kRateField);
        const double before = s.clock.SelectedRate();
        TypeInto(rate, QStringLiteral("7.5"));
        QTest::keyClick(rate, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(rate->text() != QStringLiteral("7.5"));  // the field's own undo
        QCOMPARE(s.history.UndoCount(), 0);
        TypeInto(rate, QStringLiteral("7.5"));
        QTest::keyClick(rate, Qt::Key_Return);
        QCOMPARE(s.clock.SelectedRate(), 7.5);
        QCOMPARE(QApplication::focusWidget(), rate);

        QTest::keyClick(rate, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(s.clock.SelectedRate(), before);
        QCOMPARE(rate->text(), QString::fromStdString(FixedText3(before)));
        QTest::keyClick(rate, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(s.clock.SelectedRate(), 7.5);
        QTest::keyClick(rate, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(rate, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(s.clock.SelectedRate(), 7.5);
        QCOMPARE(rate->text(), QStringLiteral("7.500"));

        QuickZapDialog* zap =
            OpenDialog(*window_, window_->quickZapAction(), &MainWindow::quickZapDialog);
        QVERIFY(zap);
        PresetList* list = zap->presetList();
        list->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), list);
        list->showPopup();
        QTRY_VERIFY(list->isDroppedDown());
        QTest::keyClick(list->view(), Qt::Key_Down);
        QTest::keyClick(list->view(), Qt::Key_Down);
        QTest::keyClick(list->view(), Qt::Key_Down);
        QTest::keyClick(list->view(), Qt::Key_Down);
        QTest::keyClick(list->view(), Qt::Key_Return);
        QTRY_VERIFY(!list->isDroppedDown());
        const int preset = list->currentIndex();
        QVERIFY(preset >= 0);
        QCOMPARE(s.clock.presetType, preset);
        double presetRate = 0.0;
        double presetLength = 0.0;
        PresetHand(preset, 0, presetRate, presetLength);
        QCOMPARE(s.clock.SelectedRate(), presetRate);
        QTRY_COMPARE(QApplication::focusWidget(), list);
        QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(s.clock.SelectedRate(), 7.5);
        QCOMPARE(list->currentIndex(), -1);
        QTest::keyClick(list, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(s.clock.SelectedRate(), presetRate);
        QCOMPARE(list->currentText(), list->itemText(preset));
    }

    // A control that changes nothing leaves no step: clicking into the preset list applies the
    // same preset again.
    void changesThatChangeNothingLeaveNoStep() {
        TarvelSession& s = *window_->session();
        QuickZapDialog* zap =
            OpenDialog(*window_, window_->quickZapAction(), &MainWindow::quickZapDialog);
        QVERIFY(zap);
        // Choosing another preset is a real change and gives the one step that must remain the
        // only one.
        zap->presetList()->setCurrentIndex(3);
        QCOMPARE(s.history.UndoCount(), 1);
        zap->presetList()->showPopup();
        zap->presetList()->hidePopup();
        // With all flags off, randomize has nothing to alter, so its click must not be recorded.
        s.randomizeFlags = 0;
        QTest::mouseClick(zap->randomizeButton(), Qt::LeftButton);
        QCOMPARE(s.history.UndoCount(), 1);
    }

    // Copy puts exactly the parameter file's text on the clipboard; Paste into another clock
    // gives it every value the reader takes, and is one step of the history.
    void copyThenPasteRoundTrips_data() {
        QTest::addColumn<int>("preset");
        for (int type = 0; type < kPresetCount; ++type)
            QTest::newRow(kPresetNames[type]) << type;
        QTest::newRow("randomised") << -1;
        QTest::newRow("lifting its pen") << -2;
    }
    void copyThenPasteRoundTrips() {
        QFETCH(int, preset);
        TarvelSession& s = *window_->session();
        if (preset == -1)
            s.clock.Randomize(RANDOM_HAND_COUNT | RANDOM_COLORS | RANDOM_RATES | RANDOM_LENGTHS |
                              RANDOM_PHASES);
        else
            s.clock.ApplyPreset(std::max(preset, 0));
        if (preset == -2)
            QVERIFY(s.clock.SetPenUpSpans({{0.5, 1.5}, {4.0, 4.25}}));
        const std::vector<PenUpSpan> spans = s.clock.penUpSpans;
        const std::string text = ClockFileText(s.clock);
        const int handCount = s.clock.handCount;
        EditCommands* edit = window_->editCommands();
        edit->copyAction()->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text().toStdString(), text);

        s.clock.Randomize(RANDOM_HAND_COUNT | RANDOM_RATES | RANDOM_LENGTHS | RANDOM_PHASES);
        s.clock.SetTimeStep(1.0);
        const ClockState changed = CaptureState(s.clock, s.view);
        auto* parameters =
            OpenDialog(*window_, window_->parametersAction(), &MainWindow::parametersDialog);
        edit->pasteAction()->trigger();
        QCOMPARE(TakenLines(ClockFileText(s.clock), handCount), TakenLines(text, handCount));
        QCOMPARE(s.clock.penUpSpans, spans);
        QVERIFY(SameView(s.view, FittedView(s.clock, s.view)));
        QCOMPARE(parameters->field(P::kTimeStepField)->text(),
                 QString::fromStdString(FixedText3(s.clock.timeStep)));
        QCOMPARE(s.history.UndoCount(), 1);
        edit->undoAction()->trigger();
        QVERIFY(RestoredTo(s, changed));
    }

    void pastingTextThatIsNoClockChangesNothingAndSaysSo() {
        TarvelSession& s = *window_->session();
        // Must exist before the paste, so that the message is recorded and can be compared.
        WarningCapture warnings;
        QGuiApplication::clipboard()->setText(QStringLiteral("Dear diary, today I drew a clock."));
        const ClockState before = CaptureState(s.clock, s.view);
        window_->editCommands()->pasteAction()->trigger();
        const std::vector<WarningCapture::Entry> expected = {
            {"Paste Clock", "The clipboard holds no clock.", false}};
        QVERIFY(warnings.entries == expected);
        QVERIFY(before.SameSettings(s.clock, s.view));
        QVERIFY(!s.history.CanUndo());
    }

    // A copied picture or drawing the program made pastes as its clock, and a picture dropped
    // on the window opens as it; a picture without a clock says so and changes nothing.
    void picturesPasteAndDropAsTheirClock() {
        TarvelSession& s = *window_->session();
        QTemporaryDir dir;
        TarvelClock other = s.clock;
        other.ApplyPreset(6);
        other.SetTimeStep(0.25);
        const std::string source = ClockFileText(other);
        const std::unique_ptr<Bitmap> bitmap = Bitmap::Create(6, 4, 32);
        const std::string png = dir.filePath(QStringLiteral("c.png")).toStdString();
        const std::string plain = dir.filePath(QStringLiteral("plain.png")).toStdString();
        QVERIFY(SavePicture(png, PictureFormat::kPng, bitmap.get(), {0, 0, 6, 4},
                            PictureText{kTarvelClockKeyword, source}));
        QVERIFY(SavePicture(plain, PictureFormat::kPng, bitmap.get(), {0, 0, 6, 4}));
        const auto bytesOf = [](const std::string& path) {
            QFile file(QString::fromStdString(path));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const auto firstLines = [](const std::string& text) { return text.substr(0, 200); };

        for (const char* type : {"image/png", "image/svg+xml"}) {
            s.clock.ApplyPreset(0);
            auto* data = new QMimeData;
            if (std::string_view(type) == "image/png") {
                data->setData(QLatin1String(type), bytesOf(png));
            } else {
                std::string svg = "<?xml version=\"1.0\"?><svg><metadata><tarvel:clock>" + source +
                                  "</tarvel:clock></metadata></svg>";
                data->setData(QLatin1String(type), QByteArray::fromStdString(svg));
            }
            QGuiApplication::clipboard()->setMimeData(data);
            window_->editCommands()->pasteAction()->trigger();
            QCOMPARE(firstLines(ClockFileText(s.clock)), firstLines(source));
        }

        WarningCapture warnings;
        const std::string before = ClockFileText(s.clock);
        auto* data = new QMimeData;
        data->setData(QStringLiteral("image/png"), bytesOf(plain));
        QGuiApplication::clipboard()->setMimeData(data);
        window_->editCommands()->pasteAction()->trigger();
        const std::vector<WarningCapture::Entry> expected = {
            {"Paste Clock", "The copied picture was not made by tarvel: it holds no clock", false}};
        QVERIFY(warnings.entries == expected);
        QCOMPARE(ClockFileText(s.clock), before);

        s.clock.ApplyPreset(0);
        QMimeData dropped;
        dropped.setUrls({QUrl::fromLocalFile(QString::fromStdString(png))});
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &dropped, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(window_.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_.get(), &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(firstLines(ClockFileText(s.clock)), firstLines(source));
    }

    // The history's byte limit is a setting; the program only reads it.
    void byteLimitComesFromTheSettings_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qulonglong>("limit");
        // An invalid QVariant stands for no stored value: the test then removes the key instead of
        // writing it.
        QTest::newRow("none") << QVariant() << qulonglong{ClockHistory::kDefaultByteLimit};
        // The setting counts in MiB and the limit in bytes: 3 << 20 is 3145728.
        QTest::newRow("3 MiB") << QVariant(3) << (qulonglong{3} << 20);
        QTest::newRow("not a number")
            << QVariant("lots") << qulonglong{ClockHistory::kDefaultByteLimit};
        // Zero is not taken as a limit of no bytes; like text that is no number, it gives the
        // default.
        QTest::newRow("zero") << QVariant(0) << qulonglong{ClockHistory::kDefaultByteLimit};
    }
    void byteLimitComesFromTheSettings() {
        QFETCH(QVariant, value);
        QFETCH(qulonglong, limit);
        ClearTestSettings();
        {
            // The inner block ends the QSettings object's life, and with it any pending write,
            // before the window below reads the value.
            QSettings settings(kTarvelSettingsOrganization, kTarvelSettingsApplication);
            if (value.isValid())
                settings.setValue(kUndoMemorySetting, value);
            else
                settings.remove(kUndoMemorySetting);
        }
        // The window from init was built before the value was stored, so a second one is needed to
        // read it.
        auto window = ShownMainWindow();
        QCOMPARE(qulonglong{window->session()->history.ByteLimit()}, limit);
        // Closed before the settings are cleared, so anything it might store on closing is cleared
        // too.
        window.reset();
        ClearTestSettings();
    }

  private:
    // Makes one change, named by its data row, through the control a user would use. All three
    // dialogs must be open already. The check macros return from this helper only, so after a
    // failure here the caller still runs on.
    void makeChange(const QString& kind, QTemporaryDir& dir) {
        TarvelSession& s = *window_->session();
        ParametersDialog* parameters = window_->parametersDialog();
        QuickZapDialog* zap = window_->quickZapDialog();
        ViewDialog* view = window_->viewDialog();
        // Return commits the typed text, and the window is made active first so that the field can
        // take the focus.
        const auto typeField = [&](int field, const QString& text) {
            Activate(parameters);
            TypeInto(parameters->field(field), text);
            QTest::keyClick(parameters->field(field), Qt::Key_Return);
        };
        // The scroll bars run the other way round: the "up" kinds step the slider down with
        // SliderSingleStepSub, the "down" kinds use SliderSingleStepAdd. Choosing another hand in
        // the id field counts as a change of its own and must be undoable like the rest.
        if (kind == "time step field")
            typeField(P::kTimeStepField, "0.5");
        else if (kind == "hand count field")
            typeField(P::kHandCountField, "3");
        else if (kind == "hand id field")
            typeField(P::kHandIdField, "2");
        else if (kind == "length field")
            typeField(P::kLengthField, "2.5");
        else if (kind == "rate field")
            typeField(P::kRateField, "7");
        else if (kind == "phase field")
            typeField(P::kPhaseField, "0.5");
        else if (kind == "randomize")
            QTest::mouseClick(zap->randomizeButton(), Qt::LeftButton);
        else if (kind == "rearrange")
            QTest::mouseClick(zap->rearrangeButton(), Qt::LeftButton);
        else if (kind == "preset")
            zap->presetList()->setCurrentIndex(4);
        else if (kind == "hand count up")
            zap->handCountBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        else if (kind == "hand count down")
            zap->handCountBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        else if (kind == "hand count past the capacity")
            typeField(P::kHandCountField, "27");
        else if (kind == "clock speed up")
            zap->clockSpeedBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        else if (kind == "clock speed down")
            zap->clockSpeedBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        else if (kind == "reset")
            findAction("Reset")->trigger();
        else if (kind == "open" || kind == "paste") {
            // Works on a copy, so the session stays untouched until the paste or the open. Both
            // ways bring in the same clock, once as clipboard text and once as a file.
            TarvelClock other = s.clock;
            other.ApplyPreset(6);
            other.SetTimeStep(0.25);
            if (kind == "paste") {
                QGuiApplication::clipboard()->setText(QString::fromStdString(ClockFileText(other)));
                window_->editCommands()->pasteAction()->trigger();
            } else {
                const QString path = dir.filePath(QStringLiteral("other.TVL"));
                // Save reports success as 1; without the file, opening it would test nothing.
                QVERIFY(other.Save(path.toStdString()) == 1);
                window_->openFile(path);
            }
        } else if (kind == "zoom in" || kind == "zoom out") {
            // In a scroll area the mouse events go to the viewport, so the click is sent there.
            // The left button zooms in, the right one out.
            QWidget* client = window_->clockArea()->viewport();
            QTest::mouseClick(client, kind == "zoom in" ? Qt::LeftButton : Qt::RightButton, {},
                              QPoint(40, 30));
        } else if (kind == "hands style")
            view->styleButtons()->button(DISPLAY_HANDS)->click();
        else if (kind == "pies style")
            view->styleButtons()->button(DISPLAY_PIES)->click();
        else if (kind == "erase off")
            view->eraseBox()->click();
        else if (kind == "preserve circles off")
            view->preserveCirclesBox()->click();
        else
            QFAIL("unknown kind of change");
    }

    // The open dialogs show the session as it is now.
    void checkDialogsShow(const TarvelSession& s) {
        ParametersDialog* parameters = window_->parametersDialog();
        QCOMPARE(parameters->field(P::kTimeStepField)->text(),
                 QString::fromStdString(FixedText3(s.clock.timeStep)));
        QCOMPARE(parameters->field(P::kHandCountField)->text(), QString::number(s.clock.handCount));
        QCOMPARE(parameters->field(P::kHandIdField)->text(), QString::number(s.clock.selectedHand));
        QCOMPARE(parameters->field(P::kLengthField)->text(),
                 QString::fromStdString(FixedText3(s.clock.SelectedLength())));
        QCOMPARE(parameters->field(P::kRateField)->text(),
                 QString::fromStdString(FixedText3(s.clock.SelectedRate())));
        QCOMPARE(window_->quickZapDialog()->presetList()->currentIndex(), PresetOfClock(s.clock));
        ViewDialog* view = window_->viewDialog();
        QCOMPARE(view->styleButtons()->checkedId(), s.clock.displayStyle);
        QCOMPARE(view->eraseBox()->isChecked(), s.clock.eraseOldImages != 0);
        QCOMPARE(view->preserveCirclesBox()->isChecked(), s.view.keepAspect != 0);
    }

    // The text must match exactly, including any ampersand for a mnemonic. The first match is
    // returned, or nullptr if there is none.
    QAction* findAction(const QString& text) {
        for (QAction* action : window_->findChildren<QAction*>()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }

    // Owns the window, and the session and dialogs are reached through it, so pointers taken from
    // it must not outlive cleanup.
    std::unique_ptr<MainWindow> window_;
};

// Widgets and the clipboard need a full QApplication, which this macro creates.
QTEST_MAIN(EditCommandsTest)
#include "edit_commands_test.moc"
