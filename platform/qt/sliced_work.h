#pragma once

#include <QString>
#include <functional>

class QWidget;

// Runs long work on the UI thread a slice at a time, under a modal progress dialog with a
// Cancel button: between slices the event loop runs, so the windows repaint, the progress bar
// moves and Cancel is seen. The programs' idle work stands still meanwhile (a modal loop runs).
//
// slice() does a little of the work and answers the progress so far, 0 ... maximum (maximum
// once it is done), or -1 when the work failed (having shown why). Slices follow each other
// within one event-loop pass for about kSliceMilliseconds, so that quick slices do not pay an
// event-loop pass each. Answers true when the work reached maximum, false when it failed or was
// cancelled; the caller then drops what the work made.
inline constexpr int kSliceMilliseconds = 20;
bool RunSlicedWork(QWidget* parent, const QString& title, const QString& label, int maximum,
                   const std::function<int()>& slice);
