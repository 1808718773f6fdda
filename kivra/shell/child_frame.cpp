#include "kivra/shell/child_frame.h"

#include "kivra/document/kivra_doc.h"
#include "kivra/shell/kivra_view.h"

CChildFrame::CChildFrame(CKivraDoc& doc) : m_doc(doc) {
    setAttribute(Qt::WA_DeleteOnClose);
    m_pView = new CKivraView(doc);
    setWidget(m_pView);
    setWindowTitle(QString::fromStdString(doc.Title()));
}

// The view goes first, while the document it detaches from still exists. The window-state
// change the base class announces as it goes must reach no one: this part of the frame is gone
// by then.
CChildFrame::~CChildFrame() {
    disconnect(this, &QMdiSubWindow::windowStateChanged, nullptr, nullptr);
    delete m_pView;
    m_pView = nullptr;
    emit documentClosed(&m_doc);
}
