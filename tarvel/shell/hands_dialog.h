#pragma once

#include <QAbstractTableModel>

#include "tarvel/shell/control_dialog.h"

class QPushButton;
class QTableView;
class TarvelSession;

// The session's active hands as a table model: a row per hand (headed by its number, as "Hand
// ID #" counts), the columns of hand_edits.h. A cell edited is applied at once as one change;
// the table then shows what the clock stored.
class HandTableModel final : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit HandTableModel(TarvelSession& session, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Shows the clock as it is now.
    void refresh();

  signals:
    // A cell's edit changed the clock.
    void edited();

  private:
    TarvelSession& session_;
    int rows_ = 0;  // the hand count the view was last told of
};

// "Hands": the table of all active hands beside the one-hand Parameters dialog, with buttons
// to add a hand, remove the selected one and move it up or down the chain. A cell is edited by
// typing into it (or F2, or a double click); a double click on a colour picks it from the
// colour dialog. Every change is one undo step.
class HandsDialog final : public ControlDialog {
    Q_OBJECT

  public:
    HandsDialog(TarvelSession& session, QWidget* owner);
    ~HandsDialog() override;

    QTableView* table() const { return table_; }
    HandTableModel* model() const { return model_; }
    QPushButton* addHandButton() const { return add_; }
    QPushButton* removeHandButton() const { return remove_; }
    QPushButton* moveUpButton() const { return up_; }
    QPushButton* moveDownButton() const { return down_; }

  public slots:
    // After a change made elsewhere, an undo or a redo.
    void refreshRequest();

  signals:
    // The hands changed here: the Parameters dialog shows them anew.
    void parametersChanged();

  private:
    int currentHand() const;
    void selectHand(int hand);
    void addHand();
    void removeHand();
    void moveHand(int delta);
    void cellDoubleClicked(const QModelIndex& index);
    void updateButtons();

    TarvelSession& session_;
    HandTableModel* model_ = nullptr;
    QTableView* table_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
};
