#include "kivra/shell/kivra_app.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QSettings>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "kivra/document/kivra_doc.h"
#include "kivra/document/world_file.h"
#include "kivra/shell/about_dlg.h"
#include "kivra/shell/child_frame.h"
#include "kivra/shell/command_line.h"
#include "kivra/shell/framework_messages.h"
#include "kivra/shell/kivra_view.h"
#include "kivra/shell/main_frame.h"
#include "kivra/shell/print_canvas.h"
#include "kivra/shell/recent_file_list.h"
#include "platform/qt/file_dialog_filters.h"
#include "platform/qt/idle_loop.h"
#include "platform/qt/local_path.h"
#include "platform/qt/modal_loop.h"
#include "platform/qt/program_file_dialog.h"
#include "platform/qt/rate_meter.h"

namespace {

const QString kDocumentName = QStringLiteral("Kivra");  // new documents: the name and a number
const QString kAllFiles = QStringLiteral("All Files (*.*)");
const QString kWorldFiles = QStringLiteral("Kivra Worlds (*.kivra)");
const QString kWorldExtension = QStringLiteral("kivra");
const QString kPaceKey = QStringLiteral("Settings/Pace");
// One step per display frame shows every step there is to see; stepping as often as possible
// takes a processor core for steps nobody sees. Full speed stays a choice of the View menu.
constexpr Pace kDefaultPace = Pace::DisplayRate;

Pace StoredPace() {
    const QSettings settings(kSettingsOrganization, kSettingsApplication);
    return ReadPace(settings, kPaceKey, kDefaultPace);
}

bool SamePath(const std::string& a, const QString& b) {
    return !a.empty() && QFileInfo(QString::fromStdString(a)).absoluteFilePath() ==
                             QFileInfo(b).absoluteFilePath();
}

}  // namespace

CKivraApp::CKivraApp()
    : m_pRecentFiles(std::make_unique<RecentFileList>()),
      m_pace(StoredPace()),
      m_pMainFrame(std::make_unique<CMainFrame>(*this)) {
    IdleLoop::Hooks hooks;
    hooks.pass = [this] { OnIdle(); };
    hooks.canAdvance = [this] { return AnyDocumentRunning(); };
    hooks.resumed = [this] { RestartAllTiming(); };
    m_pIdleLoop = std::make_unique<IdleLoop>(*m_pMainFrame, std::move(hooks));
    m_pIdleLoop->SetPace(m_pace);
    m_pIdleLoop->Start();
}

// The main frame closes every child window, and so every document, before the sprite pictures
// go with it.
CKivraApp::~CKivraApp() {
    m_pIdleLoop.reset();
    m_pMainFrame.reset();
    m_docs.clear();
}

QPrinter& CKivraApp::Printer() {
    if (!m_pPrinter)
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_pPrinter;
}

// --- Start ----------------------------------------------------------------------------------

bool CKivraApp::InitInstance(const QStringList& arguments) {
    const KivraCommandLine line = ParseCommandLine(arguments);
    switch (line.action) {
        case KivraCommandLine::Action::NewDocument:
            OnFileNew();
            break;
        case KivraCommandLine::Action::OpenFile:
            if (!OpenDocumentFile(line.file)) {
                m_nExitCode = 1;
                return false;
            }
            break;
        case KivraCommandLine::Action::PrintFile:
        case KivraCommandLine::Action::PrintFileTo:
            m_nExitCode = PrintFromCommandLine(line.file, line.printer) ? 0 : 1;
            return false;
        case KivraCommandLine::Action::Help:
        case KivraCommandLine::Action::Version:
            WriteCommandLineInformation(line);
            m_nExitCode = 0;
            return false;
        case KivraCommandLine::Action::Error:
            WriteCommandLineError(line);
            m_nExitCode = 2;
            return false;
    }
    m_pMainFrame->show();
    return true;
}

// The file's world is printed without showing the main frame. A world just opened has drawn
// nothing yet, so it is drawn first, as it is (running or paused, without a step): the page
// shows its critters where the file has them. A printer name ending in ".pdf" is a PDF file
// that gets the page Print would make.
bool CKivraApp::PrintFromCommandLine(const QString& file, const QString& printerName) {
    CKivraDoc* doc = OpenDocumentFile(file);
    if (!doc)
        return false;
    doc->Redraw();
    QPrinter& printer = Printer();
    if (IsPdfFileName(printerName))
        return PrintCanvasToPdf(printer, printerName, *doc->m_pCanvas, doc->WorldRegion());
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    return PrintCanvas(printer, *doc->m_pCanvas, doc->WorldRegion());
}

// --- Idle loop ------------------------------------------------------------------------------

// The worlds stand still while a modal loop (a modal dialog, a message box, a file or print
// dialog, a menu) runs.
void CKivraApp::OnIdle() {
    if (ModalLoopRunning())
        return;
    StepAllDocuments();
}

// A step never closes a window, so the list stays as it is during the loop.
void CKivraApp::StepAllDocuments() {
    for (const std::unique_ptr<CKivraDoc>& doc : m_docs)
        doc->Step();
    if (m_pRateMeter && !m_docs.empty()) {
        if (const std::optional<double> rate = m_pRateMeter->Count()) {
            const CKivraView* view = m_pMainFrame->ActiveView();
            const QSize size = view ? view->size() : QSize();
            std::fprintf(stderr, "kivra: %.0f steps/s, view %d x %d\n", *rate, size.width(),
                         size.height());
            std::fflush(stderr);
        }
    }
}

void CKivraApp::ReportStepRate() {
    m_pRateMeter = std::make_unique<RateMeter>();
}

void CKivraApp::StopIdleLoop() {
    m_pIdleLoop->Stop();
}

void CKivraApp::WakeIdleLoop() {
    m_pIdleLoop->Wake();
}

bool CKivraApp::AnyDocumentRunning() const {
    return std::any_of(m_docs.begin(), m_docs.end(),
                       [](const std::unique_ptr<CKivraDoc>& doc) { return doc->m_bRunning; });
}

void CKivraApp::RestartAllTiming() {
    for (const std::unique_ptr<CKivraDoc>& doc : m_docs)
        doc->m_world.RestartTiming();
}

void CKivraApp::SetPace(Pace pace) {
    if (pace != m_pace) {
        m_pace = pace;
        QSettings settings(kSettingsOrganization, kSettingsApplication);
        WritePace(settings, kPaceKey, pace);
        RestartAllTiming();
        m_pIdleLoop->SetPace(pace);
    }
    m_pMainFrame->UpdateCommandUI();
}

// --- Documents ------------------------------------------------------------------------------

CKivraDoc* CKivraApp::AddDocument(std::unique_ptr<CKivraDoc> doc) {
    CKivraDoc* added = doc.get();
    added->m_bKeepHistory = true;  // for Step Back and the timeline
    m_docs.push_back(std::move(doc));
    CChildFrame* frame = m_pMainFrame->CreateChildFrame(*added);
    connect(frame, &CChildFrame::documentClosed, this, &CKivraApp::CloseDocument);
    m_pIdleLoop->Wake();
    return added;
}

void CKivraApp::CloseDocument(CKivraDoc* doc) {
    auto it = std::find_if(m_docs.begin(), m_docs.end(),
                           [doc](const std::unique_ptr<CKivraDoc>& d) { return d.get() == doc; });
    if (it != m_docs.end())
        m_docs.erase(it);
    // The closing frame is still in the MDI area's list: update once it has gone.
    if (m_pMainFrame)
        QTimer::singleShot(0, m_pMainFrame.get(), &CMainFrame::UpdateCommandUI);
}

CKivraDoc* CKivraApp::ActiveDocument() const {
    CChildFrame* frame = m_pMainFrame ? m_pMainFrame->ActiveFrame() : nullptr;
    return frame ? &frame->Document() : nullptr;
}

CKivraDoc* CKivraApp::OnFileNew() {
    auto doc = std::make_unique<CKivraDoc>(m_pMainFrame->Pictures());
    doc->SetTitle((kDocumentName + QString::number(++m_nUntitledCount)).toStdString());
    return AddDocument(std::move(doc));
}

// The document files' dialog: "Kivra Worlds (*.kivra)" first, then "All Files (*.*)", which
// lists every file, also names without an extension such as "Kivra2" (worlds saved before they
// had one open as they are). Under Kivra Worlds a name typed without an extension gets
// ".kivra". Saving asks before replacing a file; opening takes only a file that exists. Empty
// when cancelled.
QString CKivraApp::ChooseDocumentFile(bool saving, const QString& suggested) {
    ProgramFileDialog dialog(m_pMainFrame.get(), m_documentFolder,
                             saving ? QStringLiteral("Save As") : QStringLiteral("Open"));
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    SetFileFilters(dialog, {{kWorldFiles, {QStringLiteral("*.") + kWorldExtension}},
                            {kAllFiles, AllFilesPatterns()}});
    dialog.setDefaultSuffix(kWorldExtension);
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(FileFilterIndex(dialog, filter) == 0 ? kWorldExtension : QString());
    });
    if (!suggested.isEmpty())
        dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    m_documentFolder.Remember(dialog.selectedFiles().constFirst());
    return dialog.selectedFiles().constFirst();
}

void CKivraApp::OnFileOpen() {
    const QString path = ChooseDocumentFile(false, QString());
    if (!path.isEmpty())
        OpenDocumentFile(path);
}

CKivraDoc* CKivraApp::OpenDocumentFile(const QString& path) {
    for (const std::unique_ptr<CKivraDoc>& doc : m_docs) {
        if (SamePath(doc->PathName(), path)) {
            if (CChildFrame* frame = m_pMainFrame->FrameOf(*doc))
                m_pMainFrame->MdiArea()->setActiveSubWindow(frame);
            return doc.get();
        }
    }
    auto doc = std::make_unique<CKivraDoc>(m_pMainFrame->Pictures());
    if (!doc->OpenDocumentFile(LocalPath(QFileInfo(path).absoluteFilePath()))) {
        ShowFileMessage(kFailedToOpenText, path);
        m_pRecentFiles->Remove(path);
        m_pMainFrame->UpdateCommandUI();
        return nullptr;
    }
    // A world opened from its picture is saved as a world file under a name of the user's
    // choosing, never over the picture.
    if (HoldsWorld(LocalPath(path)).value_or(false))
        doc->SetPathName(std::string());
    m_pRecentFiles->Add(path);
    return AddDocument(std::move(doc));
}

void CKivraApp::OnOpenRecentFile(int index) {
    const QString path = m_pRecentFiles->Entries().value(index);
    if (!path.isEmpty())
        OpenDocumentFile(path);
}

// The child frame asks SaveModified before it goes.
void CKivraApp::OnFileClose() {
    if (CChildFrame* frame = m_pMainFrame->ActiveFrame())
        frame->close();
}

bool CKivraApp::OnFileSave() {
    CKivraDoc* doc = ActiveDocument();
    return doc && Save(*doc);
}

bool CKivraApp::Save(CKivraDoc& doc) {
    if (doc.PathName().empty())
        return SaveAs(doc);
    return SaveDocument(doc, QString::fromStdString(doc.PathName()));
}

bool CKivraApp::SaveModified(CKivraDoc& doc) {
    if (!doc.IsModified())
        return true;
    if (CChildFrame* frame = m_pMainFrame->FrameOf(doc))
        m_pMainFrame->MdiArea()->setActiveSubWindow(frame);
    switch (AskSaveChanges(m_pMainFrame.get(), QString::fromStdString(doc.Title()))) {
        case SaveChangesAnswer::kSave:
            return Save(doc);
        case SaveChangesAnswer::kDiscard:
            return true;
        case SaveChangesAnswer::kCancel:
            break;
    }
    return false;
}

// Saving closes nothing, so the list stays as it is while the questions are asked.
bool CKivraApp::SaveAllModified() {
    for (const std::unique_ptr<CKivraDoc>& doc : m_docs)
        if (!SaveModified(*doc))
            return false;
    return true;
}

bool CKivraApp::OnFileSaveAs() {
    CKivraDoc* doc = ActiveDocument();
    return doc && SaveAs(*doc);
}

// A world never saved is proposed under its title with the extension of world files.
bool CKivraApp::SaveAs(CKivraDoc& doc) {
    const QString suggested = doc.PathName().empty() ? QString::fromStdString(doc.Title()) +
                                                           QStringLiteral(".") + kWorldExtension
                                                     : QString::fromStdString(doc.PathName());
    const QString path = ChooseDocumentFile(true, suggested);
    return !path.isEmpty() && SaveDocument(doc, path);
}

bool CKivraApp::SaveDocument(CKivraDoc& doc, const QString& path) {
    if (!doc.SaveDocumentFile(LocalPath(QFileInfo(path).absoluteFilePath()))) {
        ShowFileMessage(kFailedToSaveText, path);
        return false;
    }
    m_pRecentFiles->Add(path);
    m_pMainFrame->UpdateCommandUI();
    return true;
}

void CKivraApp::OnFilePrintSetup() {
    QPageSetupDialog dialog(&Printer(), m_pMainFrame.get());
    dialog.exec();
}

void CKivraApp::OnAppAbout() {
    CAboutDlg about(m_pMainFrame.get());
    about.exec();
}
