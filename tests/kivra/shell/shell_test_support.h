#pragma once

#include <QApplication>
#include <QMdiArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <vector>

#include "kivra/document/kivra_doc.h"
#include "kivra/resources/kivra_resources.h"
#include "kivra/shell/child_frame.h"
#include "kivra/shell/kivra_app.h"
#include "kivra/shell/kivra_view.h"
#include "kivra/shell/main_frame.h"
#include "platform/gfx/bitmap.h"

// The settings (the recent-file list) of a test run go to a folder of their own, never to the
// user's.
class TestSettings {
  public:
    TestSettings() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
    }
    QString Path() const { return dir_.path(); }

  private:
    QTemporaryDir dir_;
};

// An application with its main frame shown and its idle loop stopped, so that a test runs the
// idle passes itself (OnIdle). firstDocument: started as with no argument (one document).
inline std::unique_ptr<CKivraApp> StartedApp(bool firstDocument = true) {
    RegisterKivraResources();
    auto app = std::make_unique<CKivraApp>();
    app->StopIdleLoop();
    if (firstDocument)
        app->InitInstance({});
    else
        app->MainFrame()->show();
    if (!QTest::qWaitForWindowExposed(app->MainFrame()))
        qWarning("the main frame was not shown");
    return app;
}

inline CKivraView* ViewOf(CKivraApp& app, const CKivraDoc& doc) {
    CChildFrame* frame = app.MainFrame()->FrameOf(doc);
    return frame ? frame->View() : nullptr;
}

// The start of the test classes about the first document's window: settings of their own, the
// application started with its first document, that document and its view, made afresh for
// each test. A test class derives from it beside QObject, runs QVERIFY(OpenFirstDocument()) in
// init and CloseApp in cleanup.
class FirstDocumentFixture {
  protected:
    // False when the document has no view.
    bool OpenFirstDocument() {
        settings_ = std::make_unique<TestSettings>();
        app_ = StartedApp();
        doc_ = app_->Documents()[0].get();
        view_ = ViewOf(*app_, *doc_);
        return view_ != nullptr;
    }
    // The application goes before its settings' folder.
    void CloseApp() {
        app_.reset();
        settings_.reset();
    }

    std::unique_ptr<TestSettings> settings_;
    std::unique_ptr<CKivraApp> app_;
    CKivraDoc* doc_ = nullptr;
    CKivraView* view_ = nullptr;
};

inline void Activate(CKivraApp& app, const CKivraDoc& doc) {
    app.MainFrame()->MdiArea()->setActiveSubWindow(app.MainFrame()->FrameOf(doc));
}

// Closes a child window and lets its deferred deletion (and so the document's) happen.
inline void CloseFrameOf(CKivraApp& app, const CKivraDoc& doc) {
    app.MainFrame()->FrameOf(doc)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Records which document repainted, in order: one entry per step of a running document.
class StepRecorder final : public DocumentView {
  public:
    StepRecorder(CKivraDoc& doc, int id, std::vector<int>& log) : doc_(doc), id_(id), log_(log) {
        doc_.AddView(this);
    }
    ~StepRecorder() override { doc_.RemoveView(this); }
    void OnUpdate(DocumentView*) override { log_.push_back(id_); }

  private:
    CKivraDoc& doc_;
    int id_;
    std::vector<int>& log_;
};

inline std::vector<Color> Pixels(const MemoryBitmap& bitmap) {
    std::vector<Color> pixels;
    const Bitmap* picture = bitmap.Picture();
    if (!picture)
        return pixels;
    for (int y = 0; y < picture->Height(); ++y)
        for (int x = 0; x < picture->Width(); ++x)
            pixels.push_back(picture->PixelColor(x, y));
    return pixels;
}
