#include "platform/qt/tool_window.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>

void MakeToolWindow(QWidget& window) {
    window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Window managers draw titles in a bold face about the size of the application's font, and
    // give the icon, the buttons (some draw minimise and maximise whatever the window asks for)
    // and the margins up to about six title-bar heights.
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int titleBar = metrics.height() + 8;
    const int wanted = metrics.horizontalAdvance(window.windowTitle()) + 6 * titleBar;
    QLayout* layout = window.layout();
    if (layout)
        layout->activate();
    const QSize size = window.sizeHint().expandedTo(window.minimumSizeHint());
    if (size.width() >= wanted)
        return;
    // A fixed-size layout would shrink the window back to its contents.
    if (layout && layout->sizeConstraint() == QLayout::SetFixedSize)
        layout->setSizeConstraint(QLayout::SetDefaultConstraint);
    window.setFixedSize(wanted, size.height());
}

QSize ExpectedFrameSize(const QWidget& window, const QWidget& reference) {
    if (window.testAttribute(Qt::WA_WState_Created) && window.frameGeometry() != window.geometry())
        return window.frameGeometry().size();
    const QSize decoration = reference.frameGeometry().size() - reference.geometry().size();
    const QSize size = window.testAttribute(Qt::WA_Resized) ? window.size() : window.sizeHint();
    return size + decoration.expandedTo(QSize(0, 0));
}

QPoint OnScreen(QPoint corner, QSize frame) {
    const QScreen* screen = QGuiApplication::screenAt(corner);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return corner;
    const QRect area = screen->availableGeometry();
    const int x = std::max(area.left(), std::min(corner.x(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(corner.y(), area.bottom() + 1 - frame.height()));
    return QPoint(x, y);
}

RememberedPlace::RememberedPlace(QWidget& window, QString organization, QString application,
                                 QString key)
    : QObject(&window),
      window_(window),
      organization_(std::move(organization)),
      application_(std::move(application)),
      key_(std::move(key)) {
    window_.installEventFilter(this);
}

std::optional<QPoint> RememberedPlace::Read() const {
    const QSettings settings(organization_, application_);
    const QVariant place = settings.value(key_);
    if (!place.isValid() || !place.canConvert<QPoint>())
        return std::nullopt;
    return place.toPoint();
}

void RememberedPlace::Write() const {
    QSettings settings(organization_, application_);
    settings.setValue(key_, window_.pos());
}

// QWidget::move places a window's frame, so pos() is the frame's corner as well.
void RememberedPlace::MoveWindow(QPoint fallback, QSize frame) {
    window_.move(OnScreen(Read().value_or(fallback), frame));
}

bool RememberedPlace::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Hide && !event->spontaneous())
        Write();
    return QObject::eventFilter(watched, event);
}
