#include "tarvel/shell/hands_dialog.h"

#include <QApplication>
#include <QColor>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "tarvel/session/hand_edits.h"
#include "tarvel/session/tarvel_session.h"

HandTableModel::HandTableModel(TarvelSession& session, QObject* parent)
    : QAbstractTableModel(parent), session_(session), rows_(session.clock.handCount) {}

int HandTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int HandTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kHandColumnCount;
}

QVariant HandTableModel::data(const QModelIndex& index, int role) const {
    const TarvelClock& clock = session_.clock;
    const int hand = index.row();
    if (!index.isValid() || hand >= clock.handCount)
        return {};
    const auto column = static_cast<HandColumn>(index.column());
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return QString::fromStdString(HandCellText(clock, hand, column));
    if (column == HandColumn::kColor && (role == Qt::DecorationRole)) {
        const Color c = clock.hands[hand].color;
        return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                      static_cast<int>((c >> 16) & 0xFF));
    }
    if (role == Qt::TextAlignmentRole && column != HandColumn::kColor)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant HandTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return QString::fromUtf8(HandColumnTitle(static_cast<HandColumn>(section)));
    return QString::number(section);
}

Qt::ItemFlags HandTableModel::flags(const QModelIndex& index) const {
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool HandTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const bool applied =
        ApplyHandCell(session_, index.row(), static_cast<HandColumn>(index.column()),
                      value.toString().toStdString());
    refresh();
    if (applied)
        emit edited();
    return applied;
}

// A change of the hand count is a new table; otherwise every cell may have changed.
void HandTableModel::refresh() {
    const int rows = session_.clock.handCount;
    if (rows != rows_) {
        beginResetModel();
        rows_ = rows;
        endResetModel();
    } else if (rows_ > 0) {
        emit dataChanged(index(0, 0), index(rows_ - 1, kHandColumnCount - 1));
    }
}

HandsDialog::HandsDialog(TarvelSession& session, QWidget* owner)
    : ControlDialog(QStringLiteral("Hands"), owner), session_(session) {
    model_ = new HandTableModel(session, this);
    table_ = new QTableView;
    table_->setObjectName(QStringLiteral("handTable"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Double clicks are cellDoubleClicked's: a colour is picked, a number typed.
    table_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    connect(table_, &QAbstractItemView::doubleClicked, this, &HandsDialog::cellDoubleClicked);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setMinimumSize(380, 240);
    connect(model_, &HandTableModel::edited, this, &HandsDialog::parametersChanged);
    connect(model_, &QAbstractItemModel::modelReset, this, &HandsDialog::updateButtons);
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &HandsDialog::updateButtons);

    add_ = addButton(QStringLiteral("Add Hand"));
    remove_ = addButton(QStringLiteral("Remove Hand"));
    up_ = addButton(QStringLiteral("Move Up"));
    down_ = addButton(QStringLiteral("Move Down"));
    connect(add_, &QPushButton::clicked, this, &HandsDialog::addHand);
    connect(remove_, &QPushButton::clicked, this, &HandsDialog::removeHand);
    connect(up_, &QPushButton::clicked, this, [this] { moveHand(-1); });
    connect(down_, &QPushButton::clicked, this, [this] { moveHand(1); });
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {add_, remove_, up_, down_})
        buttons->addWidget(b);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addLayout(buttons);
    selectHand(0);
}

HandsDialog::~HandsDialog() {
    detachControls();
}

int HandsDialog::currentHand() const {
    const QModelIndex current = table_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void HandsDialog::selectHand(int hand) {
    if (hand >= 0 && hand < model_->rowCount())
        table_->setCurrentIndex(model_->index(
            hand, table_->currentIndex().isValid() ? table_->currentIndex().column() : 0));
    updateButtons();
}

void HandsDialog::updateButtons() {
    const int hand = currentHand();
    const int count = session_.clock.handCount;
    remove_->setEnabled(hand >= 0 && count > 1);
    up_->setEnabled(hand > 0);
    down_->setEnabled(hand >= 0 && hand + 1 < count);
}

// The table shows what the clock holds now; while a cell is being edited it waits, so that the
// typing is not lost.
void HandsDialog::refreshRequest() {
    // A cell's editor is a child of the table that holds the focus.
    const QWidget* focus = QApplication::focusWidget();
    if (focus && focus != table_ && table_->isAncestorOf(focus))
        return;
    const int hand = currentHand();
    model_->refresh();
    selectHand(std::min(hand, session_.clock.handCount - 1));
}

void HandsDialog::cellDoubleClicked(const QModelIndex& index) {
    if (static_cast<HandColumn>(index.column()) != HandColumn::kColor) {
        table_->edit(index);
        return;
    }
    const int hand = index.row();
    if (hand >= session_.clock.handCount)
        return;
    const Color c = session_.clock.hands[hand].color;
    // Qt's own dialog, the same on every desktop.
    QColorDialog picker(QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                               static_cast<int>((c >> 16) & 0xFF)),
                        this);
    picker.setOption(QColorDialog::DontUseNativeDialog);
    picker.setWindowTitle(QStringLiteral("Color of Hand %1").arg(hand));
    if (picker.exec() != QDialog::Accepted)
        return;
    const QColor chosen = picker.selectedColor();
    if (chosen.isValid())
        model_->setData(index, chosen.name(QColor::HexRgb), Qt::EditRole);
}

void HandsDialog::addHand() {
    if (AddHand(session_)) {
        refreshRequest();
        selectHand(session_.clock.handCount - 1);
        emit parametersChanged();
    }
}

void HandsDialog::removeHand() {
    const int hand = currentHand();
    if (RemoveHand(session_, hand)) {
        refreshRequest();
        selectHand(std::min(hand, session_.clock.handCount - 1));
        emit parametersChanged();
    }
}

void HandsDialog::moveHand(int delta) {
    const int hand = currentHand();
    if (MoveHand(session_, hand, delta)) {
        refreshRequest();
        selectHand(hand + delta);
        emit parametersChanged();
    }
}
