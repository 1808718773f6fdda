#pragma once

#include <QMdiSubWindow>

class CKivraApp;
class CKivraDoc;
class CKivraView;
class CMainFrame;

// The child window of one document: its one view, opened maximized. Closing it (it deletes
// itself on close) removes the view from the document and then closes the document, without
// asking to save: nothing is ever marked modified.
class CChildFrame final : public QMdiSubWindow {
    Q_OBJECT

  public:
    CChildFrame(CKivraApp& app, CKivraDoc& doc, CMainFrame& frame);
    ~CChildFrame() override;

    CKivraView* View() const { return m_pView; }
    CKivraDoc& Document() const { return m_doc; }

  private:
    CKivraApp& m_app;
    CKivraDoc& m_doc;
    CKivraView* m_pView = nullptr;  // owned as the frame's widget
};
