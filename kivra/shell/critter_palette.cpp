#include "kivra/shell/critter_palette.h"

#include <QAction>
#include <QActionGroup>

#include "kivra/shell/toolbar_icons.h"

namespace {

// A button's data is its kind's row in the table.
int RowOf(const CritterKind& kind) {
    return static_cast<int>(&kind - CritterKinds().data());
}

}  // namespace

CCritterPalette::CCritterPalette(const SpritePictures& pictures, QWidget* parent)
    : QToolBar(QStringLiteral("Critters"), parent) {
    setObjectName(QStringLiteral("critterPalette"));
    setIconSize(QSize(32, 32));
    m_pGroup = new QActionGroup(this);
    m_pGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const CritterKind& kind : CritterKinds()) {
        if (!kind.Offered())
            continue;
        const QString text = QString::fromUtf8(kind.label);
        QAction* a = addAction(text);
        a->setCheckable(true);
        a->setData(RowOf(kind));
        if (const TransparentBitmap* picture = kind.picture ? pictures.*kind.picture : nullptr)
            a->setIcon(KivraIcon(*picture));
        a->setToolTip(text);
        a->setStatusTip(
            QStringLiteral("Add a %1 critter where you click in the world").arg(text.toLower()));
        m_pGroup->addAction(a);
    }
    connect(m_pGroup, &QActionGroup::triggered, this, &CCritterPalette::chosen);
}

const CritterKind* CCritterPalette::Chosen() const {
    if (QAction* a = m_pGroup->checkedAction())
        return &CritterKinds()[static_cast<std::size_t>(a->data().toInt())];
    return nullptr;
}

void CCritterPalette::Choose(const CritterKind* kind) {
    if (!kind) {
        if (QAction* a = m_pGroup->checkedAction())
            a->setChecked(false);
    } else if (QAction* a = KindAction(*kind)) {
        a->setChecked(true);
    }
    emit chosen();
}

QAction* CCritterPalette::KindAction(const CritterKind& kind) const {
    for (QAction* a : m_pGroup->actions())
        if (a->data().toInt() == RowOf(kind))
            return a;
    return nullptr;
}
