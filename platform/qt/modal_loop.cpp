/*
 * Asks Qt for an active modal widget first, then for an active pop-up that is a QMenu.
 */
#include "platform/qt/modal_loop.h"

#include <QApplication>
#include <QMenu>

bool ModalLoopRunning() {
    return QApplication::activeModalWidget() != nullptr ||
           qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr;
}
