#pragma once

#include <QMdiSubWindow>

class CKivraDoc;
class CKivraView;
class QSlider;
class QTimer;

// The child window of one document: its one view with the timeline under it, opened maximized.
// The timeline is a slider over the document's kept history, from its first kept step to its
// last, following the world as it runs; moving it pauses the world and shows that step. Closing it
// (it deletes itself on close) removes the view from the document and then says that the document
// is to be closed, without asking to save: nothing is ever marked modified.
class CChildFrame final : public QMdiSubWindow {
    Q_OBJECT

  public:
    explicit CChildFrame(CKivraDoc& doc);
    ~CChildFrame() override;

    CKivraView* View() const { return m_pView; }
    CKivraDoc& Document() const { return m_doc; }
    QSlider* Timeline() const { return m_pTimeline; }
    // The timeline's range and position from the document's history.
    void UpdateTimeline();

    // Whether it has had a place and size of its own in the MDI area. It opens maximized, so
    // until it is first restored (or cascaded) it has none.
    bool m_bPlaced = false;

  signals:
    // Sent from the destructor, once the view has left the document.
    void documentClosed(CKivraDoc* doc);
    // The user moved the timeline and the world with it.
    void timelineMoved();

  private:
    CKivraDoc& m_doc;
    CKivraView* m_pView = nullptr;   // owned by the frame's widget
    QSlider* m_pTimeline = nullptr;  // likewise
    QTimer* m_pTimelineTimer = nullptr;
    bool m_bSyncing = false;  // UpdateTimeline is setting the slider: no seek
};
