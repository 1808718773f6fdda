/*
 * Finds, stores and corrects positions for dialog frames. Remember and Remembered keep a point in
 * the settings under the dialog's title, FirstFree searches around and then inside the main
 * window, and OnScreen pulls a position back onto the screen. They do not call one another, so the
 * caller decides whether a remembered place or a free one is used.
 */
#include "tarvel/shell/dialog_places.h"

#include <QSettings>
#include <algorithm>

#include "tarvel/shell/tarvel_settings.h"

namespace {

const QString& kOrganization = kTarvelSettingsOrganization;
const QString& kApplication = kTarvelSettingsApplication;

// The title is the key, so a dialog whose title changes no longer finds its earlier place.
QString Key(const QString& title) {
    return QStringLiteral("dialogs/") + title;
}

// Frames that merely touch do not intersect, so the gap is not checked here; the callers build it
// into the positions they try.
bool Free(const QRect& frame, const QRect& screen, const std::vector<QRect>& open) {
    if (!screen.contains(frame))
        return false;
    return std::none_of(open.begin(), open.end(),
                        [&frame](const QRect& other) { return other.intersects(frame); });
}

// The first free place in the column at x, from top down: at the top, or just below one of
// the open frames.
std::optional<QPoint> InColumn(int x, int top, QSize size, const QRect& screen,
                               const std::vector<QRect>& open) {
    std::vector<int> tops{top};
    // QRect's bottom is its last row, hence the 1: a frame at 100 with height 200 has bottom 299,
    // and the next candidate is 308.
    for (const QRect& other : open)
        tops.push_back(other.bottom() + 1 + DialogPlaces::kGap);
    // Sorted, so that the topmost fitting place wins whatever order the dialogs were opened in.
    std::sort(tops.begin(), tops.end());
    for (const int y : tops) {
        if (y < top)
            continue;
        if (Free(QRect(QPoint(x, y), size), screen, open))
            return QPoint(x, y);
    }
    return std::nullopt;
}

// The same in the row at y, from left to right.
std::optional<QPoint> InRow(int y, int left, QSize size, const QRect& screen,
                            const std::vector<QRect>& open) {
    std::vector<int> lefts{left};
    for (const QRect& other : open)
        lefts.push_back(other.right() + 1 + DialogPlaces::kGap);
    std::sort(lefts.begin(), lefts.end());
    for (const int x : lefts) {
        if (x < left)
            continue;
        if (Free(QRect(QPoint(x, y), size), screen, open))
            return QPoint(x, y);
    }
    return std::nullopt;
}

}  // namespace

std::optional<QPoint> DialogPlaces::Remembered(const QString& title) {
    const QSettings settings(kOrganization, kApplication);
    const QVariant place = settings.value(Key(title));
    // A title never stored gives an invalid variant, which does not convert and so counts as no
    // place.
    if (!place.canConvert<QPoint>())
        return std::nullopt;
    return place.toPoint();
}

void DialogPlaces::Remember(const QString& title, QPoint place) {
    QSettings settings(kOrganization, kApplication);
    settings.setValue(Key(title), place);
}

QPoint DialogPlaces::FirstFree(QSize frame, const QRect& mainFrame, const QRect& client,
                               const QRect& screen, const std::vector<QRect>& open) {
    const int top = std::max(mainFrame.top(), screen.top());
    if (auto place = InColumn(mainFrame.right() + 1 + kGap, top, frame, screen, open))
        return *place;
    // The frame's right edge stays a gap away from the main window: with its left at 500 and a
    // width of 300, x is 192 and columns 492 to 499 remain free.
    if (auto place = InColumn(mainFrame.left() - kGap - frame.width(), top, frame, screen, open))
        return *place;
    const int left = std::max(mainFrame.left(), screen.left());
    if (auto place = InRow(mainFrame.bottom() + 1 + kGap, left, frame, screen, open))
        return *place;
    // Inside the drawing area a gap keeps the frames off its edges (and the menu bar above),
    // whatever border the window manager draws.
    const int clientTop = std::max(client.top() + kGap, screen.top());
    // With client right 999, a width of 300 and the screen starting at 0, the columns tried are
    // 692, 384 and 76.
    for (int x = client.right() + 1 - kGap - frame.width(); x >= screen.left();
         x -= frame.width() + kGap) {
        if (auto place = InColumn(x, clientTop, frame, screen, open))
            return *place;
    }
    return client.topLeft();
}

QPoint DialogPlaces::OnScreen(QPoint place, QSize frame, const QRect& screen) {
    // The left bound is applied last, so it wins for a frame wider than the screen. On a screen of
    // columns 0 to 1919, a frame 400 wide at 1800 moves to 1520, while one 2000 wide goes to 0.
    const int x = std::max(screen.left(), std::min(place.x(), screen.right() + 1 - frame.width()));
    const int y = std::max(screen.top(), std::min(place.y(), screen.bottom() + 1 - frame.height()));
    return QPoint(x, y);
}
