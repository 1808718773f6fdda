/*
 * Builds a toolbar of checkable buttons, one per entry of PaletteKinds(), and reports which kind
 * is checked. The action group holds the only record of the choice: Chosen reads it, and a click
 * or a call of Choose changes it. Both routes end in the signal chosen, which carries no kind, so
 * a listener asks Chosen for it.
 */
#include "kivra/shell/critter_palette.h"

#include <QAction>
#include <QActionGroup>

#include "kivra/shell/toolbar_icons.h"

QString PaletteKindText(PaletteKind kind) {
    switch (kind) {
        case PaletteKind::Fixed:
            return QStringLiteral("Fixed");
        case PaletteKind::Cursor:
            return QStringLiteral("Cursor");
        case PaletteKind::Wander:
            return QStringLiteral("Wander");
        case PaletteKind::Spring:
            return QStringLiteral("Spring");
        case PaletteKind::Gravity:
            return QStringLiteral("Gravity");
        case PaletteKind::SpringMagnet:
            return QStringLiteral("Spring Magnet");
        case PaletteKind::Chase:
            return QStringLiteral("Chase");
    }
    return QString();
}

CCritterPalette::CCritterPalette(const SpritePictures& pictures, QWidget* parent)
    : QToolBar(QStringLiteral("Critters"), parent) {
    setObjectName(QStringLiteral("critterPalette"));
    setIconSize(QSize(32, 32));
    m_pGroup = new QActionGroup(this);
    // ExclusiveOptional lets a click on the checked button uncheck it; plain Exclusive would keep
    // one checked for good.
    m_pGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const PaletteKindEntry& entry : PaletteKinds()) {
        const QString text = PaletteKindText(entry.kind);
        QAction* a = addAction(text);
        a->setCheckable(true);
        a->setData(static_cast<int>(entry.kind));
        if (const TransparentBitmap* picture = pictures.*entry.picture)
            a->setIcon(KivraIcon(*picture));
        a->setToolTip(text);
        a->setStatusTip(
            QStringLiteral("Add a %1 critter where you click in the world").arg(text.toLower()));
        m_pGroup->addAction(a);
    }
    connect(m_pGroup, &QActionGroup::triggered, this, &CCritterPalette::chosen);
}

std::optional<PaletteKind> CCritterPalette::Chosen() const {
    if (QAction* a = m_pGroup->checkedAction())
        return static_cast<PaletteKind>(a->data().toInt());
    return std::nullopt;
}

void CCritterPalette::Choose(std::optional<PaletteKind> kind) {
    if (!kind) {
        if (QAction* a = m_pGroup->checkedAction())
            a->setChecked(false);
    } else {
        KindAction(*kind)->setChecked(true);
    }
    // setChecked does not make the group emit triggered, so the signal is sent by hand.
    emit chosen();
}

QAction* CCritterPalette::KindAction(PaletteKind kind) const {
    // The action is found by position, so PaletteKinds() must list the kinds in the order of their
    // enum values, starting at 0.
    return m_pGroup->actions().value(static_cast<int>(kind));
}
