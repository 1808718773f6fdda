#pragma once

#include <QPoint>
#include <QWidget>
#include <vector>

#include "kivra/document/world_snapshot.h"
#include "kivra/sprites/sprite_pictures.h"
#include "kivra/world/world_edit.h"

class CCritterPalette;
class CKivraDoc;
class CKivraView;
class QIcon;

// Edit mode of one view: the world stands still while the user builds it by hand. It lies
// over the view as a transparent layer of the same size, takes the mouse while it is on, and
// marks the selection and the springs.
//
//   click on a critter        selects it (Shift adds it to the selection or takes it out)
//   drag a critter            moves the selection
//   Ctrl+drag from A to B     ties A to B with a spring (A must hold springs)
//   click on an empty place   adds a critter of the palette's chosen kind there, or, with no
//                             kind chosen, clears the selection
//   double click a critter    its properties
//
// Every edit is undoable: the whole world is kept as a snapshot before it, which restores it
// exactly (the random generator included), in the document's undo (CKivraDoc::m_undo), which
// stays after leaving Edit mode. Leaving puts back the running state it had.
class CEditMode final : public QWidget {
    Q_OBJECT

  public:
    CEditMode(CKivraView& view, const SpritePictures& pictures, const CCritterPalette* palette);

    // The view's edit mode, made on first use.
    static CEditMode& Of(CKivraView& view, const SpritePictures& pictures,
                         const CCritterPalette* palette);
    // The view's edit mode if it has one.
    static CEditMode* Find(const CKivraView& view);

    bool IsActive() const { return m_bActive; }
    void Enter();
    void Leave();

    // The edits, as the mouse and the commands make them; each is one step of undo.
    void AddCritter(const CritterKind& kind, QPoint client);
    void Select(int index, bool extend);
    void MoveSelection(QPoint fromClient, QPoint toClient);
    bool Link(int from, int to);
    void DeleteSelection();
    // The Critter Properties command: the form for the one selected critter.
    void EditProperties();

    // The document's undo and redo, with the selection kept where it still points at critters.
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();

    const std::vector<int>& Selection() const { return m_selection; }
    int CritterAt(QPoint client) const;
    // The client point that shows a world point, and back.
    QPoint ClientOf(Vector2 world) const;
    Vector2 WorldOf(QPoint client) const;

  signals:
    // The mode, the selection or the history changed: the commands' states follow.
    void changed();
    // A prompt for the status bar.
    void message(const QString& text);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The world as it is before an edit, kept for undo under the edit's name; the redo
    // history goes.
    void Record(const char* name);
    void Record(const char* name, WorldSnapshot before);
    // After an edit: the document hears of it, and the canvas and the marks are drawn again.
    void Edited();
    void Redrawn();
    void DropStaleSelection();
    QPoint CanvasOf(QPoint client) const;
    QPoint ClientOfCanvas(QPoint canvas) const;
    double SpriteScaleX() const;
    double SpriteScaleY() const;

    CKivraView& m_view;
    CKivraDoc& m_doc;
    SpritePictures m_pictures;
    const CCritterPalette* m_pPalette;  // not owned; null: no kind is ever chosen
    bool m_bActive = false;
    bool m_bSavedRunning = true;
    std::vector<int> m_selection;  // ascending indices

    enum class Drag { None, Moving, Linking };
    Drag m_drag = Drag::None;
    QPoint m_dragStart;
    QPoint m_dragNow;
    int m_linkFrom = -1;
    bool m_bMoved = false;
    WorldSnapshot m_beforeDrag;
    std::vector<Vector2> m_dragOrigins;
};

// The Edit Mode command's toolbar picture: a pencil.
QIcon EditModeIcon();
