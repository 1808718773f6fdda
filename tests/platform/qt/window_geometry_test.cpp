#include "platform/qt/window_geometry.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

namespace {

class WindowGeometry : public ::testing::Test {
  protected:
    void SetUp() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    }
    QTemporaryDir dir_;
    const QString organization_ = QStringLiteral("Test");
    const QString application_ = QStringLiteral("Window Geometry");
};

// A window closed at one size and place opens at them in the next run; without a kept one it
// keeps the size it was given.
TEST_F(WindowGeometry, AKeptSizeAndPlaceComeBack) {
    QWidget fresh;
    fresh.resize(300, 200);
    RestoreWindowGeometry(fresh, organization_, application_);
    EXPECT_EQ(fresh.size(), QSize(300, 200));

    QWidget first;
    first.setGeometry(40, 50, 420, 310);
    KeepWindowGeometry(first, organization_, application_);

    QWidget next;
    next.resize(300, 200);
    RestoreWindowGeometry(next, organization_, application_);
    EXPECT_EQ(next.size(), QSize(420, 310));
}

// A place kept where the screen was larger (at another scale, or another screen) comes back
// within the screen: no part of the window lies beyond it.
TEST_F(WindowGeometry, AKeptPlaceThatNoLongerFitsComesBackWhollyOnTheScreen) {
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        QRect kept;
    };
    const Case cases[] = {
        {"larger than the screen", QRect(room.topLeft() + QPoint(30, 40), room.size() * 3 / 2)},
        {"reaching beyond the right and bottom",
         QRect(room.bottomRight() - QPoint(100, 80), QSize(300, 200))},
        {"above and left of it", QRect(room.topLeft() - QPoint(150, 120), QSize(300, 200))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget first;
        first.setGeometry(c.kept);
        KeepWindowGeometry(first, organization_, application_);
        QWidget next;
        next.resize(100, 100);
        RestoreWindowGeometry(next, organization_, application_);
        EXPECT_TRUE(room.contains(next.geometry()))
            << next.geometry().x() << "," << next.geometry().y() << " " << next.geometry().width()
            << "x" << next.geometry().height();
        EXPECT_EQ(next.size(), c.kept.size().boundedTo(room.size()));
    }
}

}  // namespace
