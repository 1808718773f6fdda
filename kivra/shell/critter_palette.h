#pragma once

#include <QToolBar>

#include "kivra/sprites/sprite_pictures.h"
#include "kivra/world/critter_kinds.h"

class QAction;
class QActionGroup;

// The editor's palette: one button for each kind the kind table offers, showing the picture a
// new critter of that kind gets. At most one is chosen; while one is, a click on an empty place
// of the world in Edit mode adds a critter of that kind there. Choosing the chosen one again
// lets it go (clicks select and drag again).
class CCritterPalette final : public QToolBar {
    Q_OBJECT

  public:
    CCritterPalette(const SpritePictures& pictures, QWidget* parent = nullptr);

    // The chosen kind; null for none.
    const CritterKind* Chosen() const;
    // Null lets the chosen one go.
    void Choose(const CritterKind* kind);
    // The button of an offered kind; null for a kind the palette does not offer.
    QAction* KindAction(const CritterKind& kind) const;

  signals:
    void chosen();

  private:
    QActionGroup* m_pGroup = nullptr;
};
