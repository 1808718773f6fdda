#pragma once

#include <QMdiSubWindow>

class CKivraDoc;
class CKivraView;

// The child window of one document: its one view, opened maximized. Closing it (it deletes
// itself on close) removes the view from the document and then says that the document is to
// be closed, without asking to save: nothing is ever marked modified.
class CChildFrame final : public QMdiSubWindow {
    Q_OBJECT

  public:
    explicit CChildFrame(CKivraDoc& doc);
    ~CChildFrame() override;

    CKivraView* View() const { return m_pView; }
    CKivraDoc& Document() const { return m_doc; }

    // Whether it has had a place and size of its own in the MDI area. It opens maximized, so
    // until it is first restored (or cascaded) it has none.
    bool m_bPlaced = false;

  signals:
    // Sent from the destructor, once the view has left the document.
    void documentClosed(CKivraDoc* doc);

  private:
    CKivraDoc& m_doc;
    CKivraView* m_pView = nullptr;  // owned as the frame's widget
};
