#include "platform/qt/window_geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>

namespace {

// A place kept at another screen scale (or on a larger screen) can be larger than the screen
// is now, or reach beyond it: the window is made to fit the screen that holds most of it and
// moved wholly onto it.
void FitOntoScreen(QWidget& window) {
    const QRect place = window.geometry();
    QScreen* screen = QGuiApplication::screenAt(place.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    if (room.contains(place))
        return;
    const QSize size = place.size().boundedTo(room.size());
    const int x = std::clamp(place.x(), room.left(), room.right() + 1 - size.width());
    const int y = std::clamp(place.y(), room.top(), room.bottom() + 1 - size.height());
    window.setGeometry(QRect(QPoint(x, y), size));
}

}  // namespace

void RestoreWindowGeometry(QWidget& window, const QString& organization,
                           const QString& application) {
    const QSettings settings(organization, application);
    const QByteArray kept = settings.value(kWindowGeometryKey).toByteArray();
    if (!kept.isEmpty()) {
        window.restoreGeometry(kept);
        FitOntoScreen(window);
    }
}

void KeepWindowGeometry(const QWidget& window, const QString& organization,
                        const QString& application) {
    QSettings settings(organization, application);
    settings.setValue(kWindowGeometryKey, window.saveGeometry());
}
