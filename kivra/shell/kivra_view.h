#pragma once

#include <cstdint>

#include <QRect>
#include <QWidget>

#include "kivra/document/document.h"
#include "kivra/document/view_fit.h"

class QPrinter;
class CKivraDoc;

// The view of one child window: copies its document's canvas to the screen, fits the canvas to
// the window in one of three modes, turns clicks and moves into the world's cursor point and
// carries the commands that act on its document (Pause, Demo, Fit, Score, Params, printing).
// The document's Step paints the canvas and then calls OnUpdate, which has the changed part
// repainted at the next display frame (FramePresenter), so steps faster than the display cost
// no paints of their own.
// The Score and Params commands, the focus and every repaint are announced by signals: the
// main frame's modeless dialogs follow them.
//
// The fit modes and their rules are the document's (view_fit.h); the view paints, maps clicks
// and, where the canvas is stretched into an image area, resizes the child frame to hug it.
class CKivraView final : public QWidget, public DocumentView {
    Q_OBJECT

  public:
    explicit CKivraView(CKivraDoc& doc);
    ~CKivraView() override;

    CKivraDoc& GetDocument() const { return m_doc; }

    // Handlers, public so that the main frame's commands and the tests reach them. Sizes and
    // points are in device pixels, the canvas's own (more than Qt's logical pixels on a
    // high-density screen).
    void OnUpdate(DocumentView* sender) override;
    void OnSize(int cx, int cy);
    void OnFit(int id);
    void OnDemo(int id);
    void OnPause();
    // While paused: one step of the current dt, or back to the kept step before the one shown.
    void OnStep();
    void OnStepBack();
    bool CanStep() const;
    bool CanStepBack() const;
    // Pauses and shows the kept step: the timeline's scrubbing.
    void OnSeek(std::int64_t step);
    void OnScore();
    void OnParams();
    void OnSetFocus();
    void OnLButtonDown(QPoint pt);
    // Tracking on or off, as a click turns it (without setting the point).
    void OnTracking();
    void OnMouseMove(QPoint pt);
    // Printing and preview on the printer that print set-up configures.
    void OnFilePrint(QPrinter& printer);
    void OnFilePrintPreview(QPrinter& printer);

    // Whether the world is paused (Pause's check mark).
    bool IsPaused() const;

    int m_nFitMode = FIT_VARY_BACKGROUND;
    int m_nFitWidth = 0;  // image area, pixels
    int m_nFitHeight = 0;
    QRect m_rcImage;  // (0, 0, m_nFitWidth, m_nFitHeight) in client device pixels
    bool m_bTracking = false;

  signals:
    void trackingChanged();  // a click or the Tracking command turned tracking on or off
    void focused();          // the view got the focus: its document is the one the dialogs show
    void updated();          // the document stepped; the view repaints at the next frame
    void scoreRequested();   // the Score command
    void paramsRequested();  // the Params command

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    // The part of the view that the document's last step changed.
    QRect ChangedRect() const;
    QSize DeviceSize() const;
    QPoint DevicePoint(QPointF logical) const;
    void ShowCurrentWorld();
    void SetCursorPoint(QPoint pt);
    void ClientToCanvas(QPoint& pt) const;
    void FitFrameToImage(int width, int height);
    // Printing hooks: the world is paused from the print command until the job or the
    // preview ends, or the print dialog is cancelled.
    void OnPreparePrinting();
    void OnEndPrinting();
    bool DoPreparePrinting(QPrinter& printer);

    CKivraDoc& m_doc;
    bool m_bFitting = false;       // FitFrameToImage is moving the frame
    bool m_bFocusByClick = false;  // the focus came with the mouse press now being handled
    bool m_bSavedRunning = true;   // the world's running state from the print command on
};
