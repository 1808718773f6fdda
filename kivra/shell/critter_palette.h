#pragma once

#include <QToolBar>
#include <optional>

#include "kivra/sprites/sprite_pictures.h"
#include "kivra/world/world_edit.h"

class QAction;
class QActionGroup;

// The editor's palette: one button for each of the seven kinds, showing the picture a new
// critter of that kind gets. At most one is chosen; while one is, a click on an empty place of
// the world in Edit mode adds a critter of that kind there. Choosing the chosen one again
// lets it go (clicks select and drag again).
class CCritterPalette final : public QToolBar {
    Q_OBJECT

  public:
    CCritterPalette(const SpritePictures& pictures, QWidget* parent = nullptr);

    std::optional<PaletteKind> Chosen() const;
    void Choose(std::optional<PaletteKind> kind);
    QAction* KindAction(PaletteKind kind) const;

  signals:
    void chosen();

  private:
    QActionGroup* m_pGroup = nullptr;
};

// What the palette calls a kind: "Fixed", "Spring Magnet" and so on.
QString PaletteKindText(PaletteKind kind);
