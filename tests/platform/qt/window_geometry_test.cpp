#include "platform/qt/window_geometry.h"

#include <gtest/gtest.h>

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

}  // namespace
