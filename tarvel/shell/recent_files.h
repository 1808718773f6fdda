#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QMenu;
class QWidget;

// The parameter files opened or saved last, newest first, at most kMaxFiles, kept in the
// program's settings (key "recentFiles") so that the next run offers them too. The File menu's
// "Recent Files" lists them as "&1 name" ... with the whole path as tip; choosing one asks for
// it to be opened (chosen). A file that has gone is reported by the opening, and stays listed.
class RecentFiles final : public QObject {
    Q_OBJECT

  public:
    static constexpr int kMaxFiles = 4;

    explicit RecentFiles(QObject* parent = nullptr);

    QMenu* createMenu(QWidget* parent);
    // The file goes to the top of the list (once).
    void add(const QString& path);
    QStringList files() const;

  signals:
    void chosen(const QString& path);

  private:
    void fillMenu();

    QMenu* menu_ = nullptr;
};
