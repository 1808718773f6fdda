#include "kivra/shell/edit_mode.h"

#include <QEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "kivra/document/kivra_doc.h"
#include "kivra/document/view_fit.h"
#include "kivra/shell/critter_palette.h"
#include "kivra/shell/critter_properties_dlg.h"
#include "kivra/shell/kivra_view.h"
#include "kivra/sprites/transparent_bitmap.h"

namespace {

// Half the side of the box a click finds a critter in, at least: small sprites stay easy to hit.
constexpr int kMinHitHalfSize = 6;

const QString kEditPrompt = QStringLiteral(
    "Click a critter to select it, drag to move, Ctrl+drag to tie a spring; choose a kind in "
    "the palette and click to add one");
const QString kNoSpringText =
    QStringLiteral("Only a spring critter or a spring magnet can hold a spring");

}  // namespace

CEditMode::CEditMode(CKivraView& view, const SpritePictures& pictures,
                     const CCritterPalette* palette)
    : QWidget(&view),
      m_view(view),
      m_doc(view.GetDocument()),
      m_pictures(pictures),
      m_pPalette(palette) {
    setObjectName(QStringLiteral("editMode"));
    // Without tracking, move events arrive only while a button is held.
    setMouseTracking(false);
    setGeometry(view.rect());
    // A hidden layer gets no mouse events, so the view has its own until Enter.
    hide();
    // A child does not follow its parent's size by itself; the filter watches for the view's
    // resizes.
    view.installEventFilter(this);
}

// The new layer is a child of the view, which deletes it. The pictures and the palette matter only
// on the first call for a view; later calls return the existing layer whatever they pass.
CEditMode& CEditMode::Of(CKivraView& view, const SpritePictures& pictures,
                         const CCritterPalette* palette) {
    if (CEditMode* mode = Find(view))
        return *mode;
    return *new CEditMode(view, pictures, palette);
}

CEditMode* CEditMode::Find(const CKivraView& view) {
    return view.findChild<CEditMode*>(QString(), Qt::FindDirectChildrenOnly);
}

bool CEditMode::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_view && event->type() == QEvent::Resize)
        setGeometry(m_view.rect());
    // The event is not consumed, so the view still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

// --- Entering and leaving -------------------------------------------------------------------

void CEditMode::Enter() {
    // A second Enter would save the stopped state as the one to go back to, and Leave would then
    // not start the world again.
    if (m_bActive)
        return;
    m_bSavedRunning = m_doc.m_bRunning;
    m_doc.SetRunning(false);
    m_bActive = true;
    setGeometry(m_view.rect());
    show();
    raise();
    emit message(kEditPrompt);
    emit changed();
}

void CEditMode::Leave() {
    if (!m_bActive)
        return;
    m_bActive = false;
    m_drag = Drag::None;
    m_selection.clear();
    hide();
    m_doc.SetRunning(m_bSavedRunning);
    emit changed();
}

// --- History --------------------------------------------------------------------------------

void CEditMode::Record(const char* name) {
    m_doc.m_undo.RecordWorld(m_doc, name);
}

void CEditMode::Record(const char* name, WorldSnapshot before) {
    m_doc.m_undo.RecordWorld(m_doc, name, std::move(before));
}

void CEditMode::Edited() {
    m_doc.Edited();
    Redrawn();
}

bool CEditMode::CanUndo() const {
    return m_doc.m_undo.CanUndo();
}

bool CEditMode::CanRedo() const {
    return m_doc.m_undo.CanRedo();
}

// Undo brings back a moment with the world paused, as editing wants it.
void CEditMode::Undo() {
    if (!m_doc.m_undo.Undo(m_doc))
        return;
    DropStaleSelection();
    update();
    emit changed();
}

void CEditMode::Redo() {
    if (!m_doc.m_undo.Redo(m_doc))
        return;
    DropStaleSelection();
    update();
    emit changed();
}

void CEditMode::Redrawn() {
    m_doc.Redraw();
    update();
    emit changed();
}

void CEditMode::DropStaleSelection() {
    const int n = m_doc.m_pCritters->Count();
    // With 5 critters left, a selection of 1 and 5 becomes just 1.
    std::erase_if(m_selection, [n](int i) { return i >= n; });
}

// --- The edits ------------------------------------------------------------------------------

// A new critter takes the sprite scale the others have (the fit mode's); in an empty world the
// scale a resize in the current mode would give it.
double CEditMode::SpriteScaleX() const {
    const CritterList& list = *m_doc.m_pCritters;
    if (list.Count() > 0)
        return list(0)->spriteScaleX;
    if (FitFollowsClient(m_view.m_nFitMode) && m_doc.m_pCanvas->Width() > 0)
        return static_cast<double>(m_view.width()) / m_doc.m_pCanvas->Width();
    return 1.0;
}

double CEditMode::SpriteScaleY() const {
    const CritterList& list = *m_doc.m_pCritters;
    if (list.Count() > 0)
        return list(0)->spriteScaleY;
    if (FitFollowsClient(m_view.m_nFitMode) && m_doc.m_pCanvas->Height() > 0)
        return static_cast<double>(m_view.height()) / m_doc.m_pCanvas->Height();
    return 1.0;
}

void CEditMode::AddCritter(const CritterKind& kind, QPoint client) {
    Record("Add Critter");
    Critter& added = AddCritterAt(*m_doc.m_pCritters, kind, WorldOf(client), m_doc.m_world,
                                  m_pictures, SpriteScaleX(), SpriteScaleY());
    m_selection = {added.index};
    Edited();
}

// An index out of range, such as -1, stands for no critter: it clears the selection, or leaves it
// alone when extending. Selecting changes no critter, so nothing is recorded for undo.
void CEditMode::Select(int index, bool extend) {
    if (index < 0 || index >= m_doc.m_pCritters->Count()) {
        if (!extend)
            m_selection.clear();
    } else if (!extend) {
        m_selection = {index};
    } else if (auto at = std::find(m_selection.begin(), m_selection.end(), index);
               at != m_selection.end()) {
        m_selection.erase(at);
    } else {
        // Inserting at the upper bound keeps the indices ascending, which DeleteSelection relies
        // on: 3 added to 1 and 4 gives 1, 3, 4.
        m_selection.insert(std::upper_bound(m_selection.begin(), m_selection.end(), index), index);
    }
    update();
    emit changed();
}

void CEditMode::MoveSelection(QPoint fromClient, QPoint toClient) {
    if (m_selection.empty())
        return;
    Record("Move");
    const Vector2 delta = WorldOf(toClient) - WorldOf(fromClient);
    for (int i : m_selection)
        (*m_doc.m_pCritters)(i)->position += delta;
    Edited();
}

bool CEditMode::Link(int from, int to) {
    CritterList& list = *m_doc.m_pCritters;
    if (from < 0 || from >= list.Count() || to < 0 || to >= list.Count() || from == to)
        return false;
    if (!HoldsSprings(*list(from))) {
        emit message(kNoSpringText);
        return false;
    }
    Record("Link");
    LinkSpring(list, from, to);
    Edited();
    return true;
}

void CEditMode::DeleteSelection() {
    if (m_selection.empty())
        return;
    Record("Delete");
    for (auto i = m_selection.rbegin(); i != m_selection.rend(); ++i)
        RemoveCritter(*m_doc.m_pCritters, *i);
    m_selection.clear();
    Edited();
}

// The form changes the critter only when it is accepted, so the world before it is the one to
// keep for undo.
void CEditMode::EditProperties() {
    if (m_selection.size() != 1)
        return;
    const int index = m_selection.front();
    WorldSnapshot before = CaptureWorld(m_doc);
    CCritterPropertiesDlg dialog(*(*m_doc.m_pCritters)(index), index, window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    Record("Properties", std::move(before));
    Edited();
}

// --- Mapping --------------------------------------------------------------------------------

// As the view maps its clicks: the fit mode's mapping with the view's image area.
QPoint CEditMode::CanvasOf(QPoint client) const {
    const PixelPoint p =
        ClientToCanvasPixel(m_view.m_nFitMode, {m_view.m_nFitWidth, m_view.m_nFitHeight}, m_doc,
                            {client.x(), client.y()});
    return QPoint(p.x, p.y);
}

QPoint CEditMode::ClientOfCanvas(QPoint canvas) const {
    const PixelPoint p =
        CanvasToClientPixel(m_view.m_nFitMode, {m_view.m_nFitWidth, m_view.m_nFitHeight}, m_doc,
                            {canvas.x(), canvas.y()});
    return QPoint(p.x, p.y);
}

Vector2 CEditMode::WorldOf(QPoint client) const {
    const QPoint canvas = CanvasOf(client);
    return m_doc.m_window.PixelToWorld(canvas.x(), canvas.y());
}

QPoint CEditMode::ClientOf(Vector2 world) const {
    int x = 0;
    int y = 0;
    m_doc.m_window.WorldToPixel(world, x, y);
    return ClientOfCanvas(QPoint(x, y));
}

int CEditMode::CritterAt(QPoint client) const {
    const QPoint canvas = CanvasOf(client);
    // The search works in canvas pixels, so the smallest hit box is measured in those too.
    return CritterAtPixel(*m_doc.m_pCritters, m_doc.m_window, canvas.x(), canvas.y(),
                          kMinHitHalfSize);
}

// --- Mouse ----------------------------------------------------------------------------------

void CEditMode::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pt = event->position().toPoint();
    const int hit = CritterAt(pt);
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (hit >= 0 && (event->modifiers() & Qt::ControlModifier)) {
        m_drag = Drag::Linking;
        m_linkFrom = hit;
        m_dragNow = pt;
        update();
    } else if (hit >= 0 && shift) {
        Select(hit, true);
    } else if (hit >= 0) {
        if (std::find(m_selection.begin(), m_selection.end(), hit) == m_selection.end())
            Select(hit, false);
        m_drag = Drag::Moving;
        m_dragStart = pt;
        m_bMoved = false;
        m_dragOrigins.clear();
        for (int i : m_selection)
            m_dragOrigins.push_back((*m_doc.m_pCritters)(i)->position);
    } else if (const CritterKind* kind = m_pPalette ? m_pPalette->Chosen() : nullptr) {
        AddCritter(*kind, pt);
    } else if (!shift) {
        Select(-1, false);
    }
}

// The drag moves from where the critters were, so rounding never adds up over a long drag.
void CEditMode::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pt = event->position().toPoint();
    if (m_drag == Drag::Linking) {
        m_dragNow = pt;
        update();
    } else if (m_drag == Drag::Moving) {
        if (!m_bMoved) {
            // Taken at the first move, before any position changes; the release hands it to
            // Record.
            m_beforeDrag = CaptureWorld(m_doc);
            m_bMoved = true;
        }
        const Vector2 delta = WorldOf(pt) - WorldOf(m_dragStart);
        for (std::size_t k = 0; k < m_selection.size(); ++k)
            (*m_doc.m_pCritters)(m_selection[k])->position = m_dragOrigins[k] + delta;
        // The signal changed waits for the release, when the history really changes.
        m_doc.Redraw();
        update();
    }
}

void CEditMode::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const Drag drag = m_drag;
    m_drag = Drag::None;
    if (drag == Drag::Moving && m_bMoved) {
        m_bMoved = false;
        Record("Move", std::move(m_beforeDrag));
        Edited();
    } else if (drag == Drag::Linking) {
        const int to = CritterAt(event->position().toPoint());
        if (to >= 0 && to != m_linkFrom)
            Link(m_linkFrom, to);
        update();
    }
}

// A double click away from any critter acts as the click it begins with.
void CEditMode::mouseDoubleClickEvent(QMouseEvent* event) {
    const int hit = CritterAt(event->position().toPoint());
    if (hit < 0 || event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    // EditProperties needs exactly one selected critter, so a larger selection is first cut down
    // to this one.
    Select(hit, false);
    EditProperties();
}

// --- Marks ----------------------------------------------------------------------------------

void CEditMode::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const CritterList& list = *m_doc.m_pCritters;
    QPen springPen(QColor(40, 120, 200), 1.5, Qt::DashLine);
    painter.setPen(springPen);
    for (int i = 0; i < list.Count(); ++i) {
        // A null result means that this critter has no spring list to draw.
        if (const CritterLinks* springs = SpringPartners(*list(i)))
            for (const Critter* partner : *springs)
                painter.drawLine(ClientOf(list(i)->position), ClientOf(partner->position));
    }
    painter.setPen(QPen(QColor(230, 40, 40), 2.0));
    painter.setBrush(Qt::NoBrush);
    for (int i : m_selection) {
        const Critter& c = *list(i);
        const QPoint centre = ClientOf(c.position);
        QSize half(kMinHitHalfSize, kMinHitHalfSize);
        if (c.sprite) {
            const QPoint far = ClientOfCanvas(QPoint(c.sprite->Width(), c.sprite->Height()));
            // The box is at least as large as the smallest hit box in each direction. Unsqueezed,
            // a 40 by 8 sprite gives halves of 20 and 4, raised to 20 and 6, so the mark is 40 by
            // 12.
            half = half.expandedTo(QSize(far.x() / 2, far.y() / 2));
        }
        painter.drawRect(QRect(centre - QPoint(half.width(), half.height()), half * 2));
    }
    if (m_drag == Drag::Linking && m_linkFrom >= 0 && m_linkFrom < list.Count()) {
        painter.setPen(QPen(QColor(40, 120, 200), 2.0));
        // m_dragNow is already in client pixels; only the critter's end needs mapping.
        painter.drawLine(ClientOf(list(m_linkFrom)->position), m_dragNow);
    }
}

QIcon EditModeIcon() {
    QPixmap pixmap(16, 15);
    // A new pixmap's contents are undefined, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    body.moveTo(3, 11);
    body.lineTo(11, 3);
    body.lineTo(13, 5);
    body.lineTo(5, 13);
    body.closeSubpath();
    p.fillPath(body, QColor(230, 180, 40));
    p.setPen(QPen(Qt::black, 1));
    p.drawPath(body);
    QPainterPath tip;
    // The tip shares the body's lower left edge, from (3, 11) to (5, 13), so the two shapes meet
    // without a gap.
    tip.moveTo(3, 11);
    tip.lineTo(5, 13);
    tip.lineTo(1.5, 14.5);
    tip.closeSubpath();
    p.fillPath(tip, Qt::black);
    return QIcon(pixmap);
}
