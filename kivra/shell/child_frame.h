#pragma once

#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <functional>

class CKivraDoc;
class CKivraView;
class QLabel;
class QSlider;
class QTimer;

// The child window of one document: its one view with the timeline under it, opened maximized.
// The timeline is a slider over the document's kept history, from its first kept step to its
// last, following the world as it runs; moving it pauses the world and shows that step. Beside it
// the step shown and the world time it was reached at. The title is the document's, marked "*"
// while the document is modified. Closing it asks the close query first (whether to save a
// modified document), and then (it deletes itself on close) removes the view from the document
// and says that the document is to be closed.
class CChildFrame final : public QMdiSubWindow {
    Q_OBJECT

  public:
    explicit CChildFrame(CKivraDoc& doc);
    ~CChildFrame() override;

    CKivraView* View() const { return m_pView; }
    CKivraDoc& Document() const { return m_doc; }
    QSlider* Timeline() const { return m_pTimeline; }
    QLabel* TimelineLabel() const { return m_pTimelineLabel; }
    // The timeline's range, position and label from the document's history, and the title's
    // modified mark.
    void UpdateTimeline();
    // Asked when the window is about to close; false keeps it open.
    void SetCloseQuery(std::function<bool()> query) { m_closeQuery = std::move(query); }

    // Whether it has had a place and size of its own in the MDI area. It opens maximized, so
    // until it is first restored (or cascaded) it has none.
    bool m_bPlaced = false;

  signals:
    // Sent from the destructor, once the view has left the document.
    void documentClosed(CKivraDoc* doc);
    // The user moved the timeline and the world with it.
    void timelineMoved();
    // The document became modified, or saved.
    void modifiedChanged();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    CKivraDoc& m_doc;
    CKivraView* m_pView = nullptr;   // owned by the frame's widget
    QSlider* m_pTimeline = nullptr;  // likewise
    QLabel* m_pTimelineLabel = nullptr;
    std::function<bool()> m_closeQuery;
    QTimer* m_pTimelineTimer = nullptr;
    QElapsedTimer m_sinceTimeline;  // since the timeline was last brought up to date
    bool m_bSyncing = false;        // UpdateTimeline is setting the slider: no seek
};
