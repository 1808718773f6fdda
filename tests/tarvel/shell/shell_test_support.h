#pragma once

#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

#include "common/world_window.h"
#include "platform/gfx/bitmap.h"
#include "platform/qt/window_geometry.h"
#include "tarvel/clock/tarvel_clock.h"
#include "tarvel/shell/main_window.h"
#include "tarvel/shell/tarvel_settings.h"

// The settings of a test run go to a folder of its own, never to the user's; a test that
// stores something clears the settings first (ClearTestSettings).
inline void UseTestSettings() {
    static QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
}

inline void ClearTestSettings() {
    UseTestSettings();
    QSettings(kTarvelSettingsOrganization, kTarvelSettingsApplication).clear();
}

// The dialogs' and the main window's remembered places, forgotten before each new window so
// that every test opens them in their first free places and at their first sizes.
inline void ForgetSettings() {
    UseTestSettings();
    QSettings settings(kTarvelSettingsOrganization, kTarvelSettingsApplication);
    settings.remove(QStringLiteral("dialogs"));
    settings.remove(kWindowGeometryKey);
    settings.remove(QStringLiteral("recentFiles"));
}

// A shown main window, made fresh for every test function, with no dialog places left from an
// earlier one.
inline std::unique_ptr<MainWindow> ShownMainWindow() {
    ForgetSettings();
    auto window = std::make_unique<MainWindow>();
    window->show();
    // Waiting for the activation too keeps it from arriving late and taking the focus away
    // from a dialog opened next.
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("the main window did not become active");
    return window;
}

// Triggers a Controls menu item and waits until the dialog it opened is active, so that focus
// and key events reach it as they would from the user.
template <typename Dialog>
Dialog* OpenDialog(MainWindow& window, QAction* action, Dialog* (MainWindow::*dialog)() const) {
    action->trigger();
    Dialog* opened = (window.*dialog)();
    if (!opened)
        return nullptr;
    // A dialog counts as active for Qt's own wait while its owner is, so wait for the focus.
    opened->activateWindow();
    if (!QTest::qWaitFor([opened] { return QApplication::activeWindow() == opened; }))
        qWarning("the dialog did not become active");
    return opened;
}

// The half sizes FitView gives the clock in its present state, at the view's pixel size.
inline WorldWindow FittedView(const TarvelClock& clock, const WorldWindow& view) {
    WorldWindow fitted = view;
    clock.FitView(fitted);
    return fitted;
}

inline bool SameView(const WorldWindow& a, const WorldWindow& b) {
    return a.center.x == b.center.x && a.center.y == b.center.y && a.halfWidth == b.halfWidth &&
           a.halfHeight == b.halfHeight && a.scaleX == b.scaleX && a.scaleY == b.scaleY;
}

inline bool IsBlack(const Bitmap& picture) {
    for (int y = 0; y < picture.Height(); ++y) {
        const Pixel32* row = picture.Row32(y);
        for (int x = 0; x < picture.Width(); ++x) {
            if (row[x] != kBlackPixel32)
                return false;
        }
    }
    return true;
}
