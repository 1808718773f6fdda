#pragma once

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QListView>
#include <QTimer>
#include <functional>

// Looks into Qt's own file dialog as a user sees it: the filters offered and the names listed.

// Runs check on the next file dialog that opens (inside its modal loop), then cancels it.
inline void InsideNextFileDialog(std::function<void(QFileDialog& dialog)> check) {
    QTimer::singleShot(0, [check] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog)
            check(*dialog);
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            modal->reject();
    });
}

// The filters in the list the user picks from, as shown.
inline QStringList ShownFilters(QFileDialog& dialog) {
    QStringList shown;
    if (auto* list = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
        for (int i = 0; i < list->count(); ++i)
            shown << list->itemText(i);
    }
    return shown;
}

// Picks the filter as the user does, from the list.
inline void PickFilter(QFileDialog& dialog, int index) {
    if (auto* list = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
        list->setCurrentIndex(index);
        emit list->activated(index);
        emit list->textActivated(list->itemText(index));
    }
}

// The names the dialog lists (and lets the user pick) in its folder, sorted. The folder is read
// in the background: compare with QTRY_COMPARE.
inline QStringList ListedNames(QFileDialog& dialog) {
    QStringList names;
    auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (!view || !view->model())
        return names;
    const QAbstractItemModel* model = view->model();
    for (int i = 0; i < model->rowCount(view->rootIndex()); ++i) {
        const QModelIndex index = model->index(i, 0, view->rootIndex());
        if (model->flags(index) & Qt::ItemIsEnabled)
            names << index.data().toString();
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}
