#pragma once

#include <QPoint>
#include <QSize>

class CChildFrame;
class QMdiArea;
class QWidget;

// Where the main frame puts its child windows and its two tool dialogs.

// The size a child window has when it is not maximized: three quarters of the MDI area each
// way, as a new child window has in MDI programs.
QSize DefaultChildSize(const QMdiArea& area);

// A child window restored for the first time gets the default size at its cascade place: the
// i-th child (from 0) one title bar lower and further right than the one before, over again
// from the top-left corner where the next would not fit.
void PlaceChild(QMdiArea& area, CChildFrame& frame);

// Window > Cascade: the children overlap, each title bar below the one before, each at the
// default child size (as far as the area allows from its place).
void CascadeChildren(QMdiArea& area);

// Window > Arrange Icons: the minimized children side by side along the area's bottom edge.
void ArrangeIcons(QMdiArea& area);

// Where a tool dialog opens the first time: beside the main window's right edge, the
// Parameters dialog level with the top of the MDI area and the Score dialog below it, or, where
// the screen has no room there, the same inside the MDI area's top-right corner. Neither
// covers the other or the menu bar.
QPoint DefaultToolDialogPlace(const QWidget& frame, const QMdiArea& area, const QWidget& params,
                              const QWidget& score, const QWidget& dialog);
