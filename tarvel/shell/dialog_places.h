#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

// Where the dialogs of the Controls menu open. A dialog opens where the user left it last
// (kept in the program's settings, also between runs), moved onto the screen if need be.
// The first time it takes the first free place, by frames (title bar included):
//
//   1. a column to the right of the main window, from its top down;
//   2. a column to its left;
//   3. a row below it, from its left;
//   4. over the drawing area, from its top right corner (so never over the menu bar),
//      column by column to the left;
//
// each fully on the screen and clear of the other dialogs that are open; failing all, the
// drawing area's top-left corner.
//
// Frames are in global pixels; a place is the position of a frame's top-left corner.
class DialogPlaces {
  public:
    static constexpr int kGap = 8;  // between a dialog and its neighbours

    // The remembered place of the dialog with this title, if any.
    static std::optional<QPoint> Remembered(const QString& title);
    static void Remember(const QString& title, QPoint place);

    // The first free place for a frame of this size, as above.
    static QPoint FirstFree(QSize frame, const QRect& mainFrame, const QRect& client,
                            const QRect& screen, const std::vector<QRect>& open);
    // place moved the least so that the frame lies on the screen (its top-left corner when it
    // is larger).
    static QPoint OnScreen(QPoint place, QSize frame, const QRect& screen);
};
