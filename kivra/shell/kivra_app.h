#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/qt/file_dialog_folder.h"
#include "platform/qt/pace.h"

class QPrinter;
class CKivraDoc;
class CMainFrame;
class RecentFileList;
class RateMeter;
class IdleLoop;

// The application: makes the main frame (which loads the sprite pictures and seeds the
// generator), keeps the open documents in the order they were made, runs the file commands and
// the recent-file list, and drives every world from the idle loop (IdleLoop), whose every pass
// steps each open document once, in creation order: at full speed on every pass of the event
// loop with nothing else to do, or at the display rate once per display frame (the Pace, kept
// in the settings). The loop sleeps, using no processor time, while a modal loop (a modal
// dialog, a message box, a menu) is up, while the main frame is minimised or hidden, and while
// no document runs; the modeless dialogs do not stop it. After a sleep every world's step
// timing starts afresh, so no measurement takes the sleep for its steps' time.
//
// The program's resources must be registered (RegisterKivraResources) before it is made, and
// for the real screen sizes the screen metrics read (ReadScreenMetrics) before a document is.
class CKivraApp final : public QObject {
    Q_OBJECT

  public:
    CKivraApp();
    ~CKivraApp() override;

    // The command line (without the program name). True: the main frame is shown and the
    // program runs; false: the program ends now with ExitCode() (after printing, or when the
    // first document could not be had).
    bool InitInstance(const QStringList& arguments);
    int ExitCode() const { return m_nExitCode; }

    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }
    const std::vector<std::unique_ptr<CKivraDoc>>& Documents() const { return m_docs; }
    RecentFileList& RecentFiles() const { return *m_pRecentFiles; }
    // The printer every print, preview and print set-up uses; made on first use.
    QPrinter& Printer();

    // One idle pass: every document steps once, in creation order, unless a modal loop runs.
    void OnIdle();
    void StepAllDocuments();
    // The loop is started by the constructor; tests stop it to run idle passes by hand.
    void StopIdleLoop();
    IdleLoop& Idle() const { return *m_pIdleLoop; }
    // A document may run again (Pause chosen, a print job ended): a sleeping loop looks again.
    void WakeIdleLoop();

    // The View menu's Pace: stored in the settings at once, and every world's step timing
    // restarts, since a step now takes another time.
    Pace GetPace() const { return m_pace; }
    void SetPace(Pace pace);
    // Writes the step rate to standard error once a second (KIVRA_COUNT_STEPS=1), as
    // "kivra: N steps/s, view W x H" with the active view's size.
    void ReportStepRate();

    // The file commands' work after their dialogs. Opening makes a new document titled with
    // the file's name and reads its world from the file (an empty file gives the default world)
    // or, for a file that is open already, activates its window; saving writes the document's
    // world to the file. Failures show the framework's message; null / false then.
    CKivraDoc* OpenDocumentFile(const QString& path);
    bool SaveDocument(CKivraDoc& doc, const QString& path);

    // A child frame has gone: its document is deleted.
    void CloseDocument(CKivraDoc* doc);
    // Before a modified document closes: asks whether to save it (its window brought to the
    // front) and saves it when told to. True: it may close (saved, or its changes discarded,
    // or it was not modified); false: Cancel, or the save failed or was cancelled, and it
    // stays open and modified.
    bool SaveModified(CKivraDoc& doc);
    // SaveModified for every open document in turn, before the program ends; false as soon as
    // one must stay open.
    bool SaveAllModified();

  public slots:
    CKivraDoc* OnFileNew();
    void OnFileOpen();
    void OnFileClose();
    bool OnFileSave();
    bool OnFileSaveAs();
    void OnOpenRecentFile(int index);
    void OnFilePrintSetup();
    void OnAppAbout();

  private:
    bool AnyDocumentRunning() const;
    void RestartAllTiming();
    CKivraDoc* AddDocument(std::unique_ptr<CKivraDoc> doc);
    CKivraDoc* ActiveDocument() const;
    bool SaveAs(CKivraDoc& doc);
    // Save: to the document's file, or through Save As when it has none.
    bool Save(CKivraDoc& doc);
    QString ChooseDocumentFile(bool saving, const QString& suggested);
    bool PrintFromCommandLine(const QString& file, const QString& printerName);

    std::unique_ptr<QPrinter> m_pPrinter;
    std::unique_ptr<RecentFileList> m_pRecentFiles;
    std::vector<std::unique_ptr<CKivraDoc>> m_docs;  // in creation order
    Pace m_pace;                                     // read before the main frame shows it
    std::unique_ptr<CMainFrame> m_pMainFrame;        // goes first: its windows close documents
    std::unique_ptr<IdleLoop> m_pIdleLoop;           // after the main frame, which it watches
    int m_nUntitledCount = 0;                        // new documents are "Kivra1", "Kivra2", ...
    int m_nExitCode = 0;
    std::unique_ptr<RateMeter> m_pRateMeter;
    FileDialogFolder m_documentFolder;  // where Open and Save As open
};
