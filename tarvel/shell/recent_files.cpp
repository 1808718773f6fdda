#include "tarvel/shell/recent_files.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

#include "tarvel/shell/tarvel_settings.h"

namespace {

const QString kRecentFilesKey = QStringLiteral("recentFiles");

}  // namespace

RecentFiles::RecentFiles(QObject* parent) : QObject(parent) {}

QStringList RecentFiles::files() const {
    const QSettings settings(kTarvelSettingsOrganization, kTarvelSettingsApplication);
    QStringList list = settings.value(kRecentFilesKey).toStringList();
    if (list.size() > kMaxFiles)
        list.erase(list.begin() + kMaxFiles, list.end());
    return list;
}

void RecentFiles::add(const QString& path) {
    const QString whole = QFileInfo(path).absoluteFilePath();
    QStringList list = files();
    list.removeAll(whole);
    list.prepend(whole);
    while (list.size() > kMaxFiles)
        list.removeLast();
    QSettings settings(kTarvelSettingsOrganization, kTarvelSettingsApplication);
    settings.setValue(kRecentFilesKey, list);
    fillMenu();
}

QMenu* RecentFiles::createMenu(QWidget* parent) {
    menu_ = new QMenu(QStringLiteral("Recent Files"), parent);
    fillMenu();
    return menu_;
}

void RecentFiles::fillMenu() {
    if (!menu_)
        return;
    menu_->clear();
    const QStringList list = files();
    for (int i = 0; i < list.size(); ++i) {
        const QString path = list[i];
        QAction* action =
            menu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        action->setToolTip(QDir::toNativeSeparators(path));
        action->setStatusTip(QDir::toNativeSeparators(path));
        connect(action, &QAction::triggered, this, [this, path] { emit chosen(path); });
    }
    menu_->setEnabled(!list.isEmpty());
}
