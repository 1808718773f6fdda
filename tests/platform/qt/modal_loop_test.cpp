/*
 * Checks what ModalLoopRunning() counts as a modal loop: a shown modal dialog and an open menu do,
 * while a modeless dialog and a combo box's list do not. The dialog and menu tests ask again after
 * closing, so an answer that stays true fails.
 */
#include "platform/qt/modal_loop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMenu>

namespace {

TEST(ModalLoop, NothingUpIsNoModalLoop) {
    EXPECT_FALSE(ModalLoopRunning());
    QDialog modeless;
    modeless.show();
    EXPECT_FALSE(ModalLoopRunning());
}

TEST(ModalLoop, AModalDialogIsOneUntilItCloses) {
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    EXPECT_TRUE(ModalLoopRunning());
    dialog.hide();
    EXPECT_FALSE(ModalLoopRunning());
}

TEST(ModalLoop, AMenuIsOneUntilItCloses) {
    QMenu menu;
    menu.addAction(QStringLiteral("Item"));
    menu.popup(QPoint(10, 10));
    ASSERT_EQ(QApplication::activePopupWidget(), &menu);
    EXPECT_TRUE(ModalLoopRunning());
    menu.close();
    EXPECT_FALSE(ModalLoopRunning());
}

// A dropped-down list is a pop-up too, but the idle work goes on under it.
TEST(ModalLoop, ADroppedDownListIsNone) {
    QWidget window;
    auto* list = new QComboBox(&window);
    list->addItems({QStringLiteral("a"), QStringLiteral("b")});
    window.show();
    list->showPopup();
    // Proves the list really opened; otherwise the false expected next would hold for want of any
    // pop-up.
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(ModalLoopRunning());
    list->hidePopup();
}

}  // namespace
