#include "kivra/shell/child_frame.h"

#include "kivra/document/kivra_doc.h"
#include "kivra/shell/kivra_app.h"
#include "kivra/shell/kivra_view.h"

CChildFrame::CChildFrame(CKivraApp& app, CKivraDoc& doc, CMainFrame& frame)
    : m_app(app), m_doc(doc) {
    setAttribute(Qt::WA_DeleteOnClose);
    m_pView = new CKivraView(doc, frame);
    setWidget(m_pView);
    setWindowTitle(QString::fromStdString(doc.Title()));
}

// The view goes first, while the document it detaches from still exists.
CChildFrame::~CChildFrame() {
    delete m_pView;
    m_pView = nullptr;
    m_app.CloseDocument(&m_doc);
}
