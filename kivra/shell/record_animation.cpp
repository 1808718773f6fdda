#include "kivra/shell/record_animation.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>

#include "kivra/document/kivra_doc.h"
#include "kivra/document/world_file.h"
#include "platform/qt/sliced_work.h"

// The dialog and the recorder state their limits separately; the build stops if they drift apart.
static_assert(RecordAnimationDialog::kMaxFrames == kMaxMovieFrames);
static_assert(RecordAnimationDialog::kMaxEvery == kMaxMovieEvery);
static_assert(RecordAnimationDialog::kMaxFps == kMaxMovieFps);

namespace {

// Steps a slice runs at most; a slice that takes a frame also encodes it.
constexpr int kStepsPerSlice = 4;

}  // namespace

// The smaller extent wins each way: a 640 x 480 window on an 800 x 400 canvas records 640 x 400.
PixelRect RecordedArea(const CKivraDoc& doc) {
    return {0, 0, std::min(doc.m_window.pixelWidth, doc.m_pCanvas->Width()),
            std::min(doc.m_window.pixelHeight, doc.m_pCanvas->Height())};
}

MovieSettings SettingsOf(const RecordAnimationDialog::Choice& choice) {
    return {choice.frames, choice.every, choice.fps};
}

bool RecordDocumentAnimation(QWidget* parent, CKivraDoc& doc, const std::string& path,
                             const MovieSettings& settings) {
    const MemoryBitmap& canvas = *doc.m_pCanvas;
    // The film keeps the world it starts from.
    const std::string source = WorldSourceText(doc, path);
    const std::unique_ptr<MovieRecorder> recorder = MovieRecorder::Start(
        path, settings, [&canvas] { return canvas.Picture(); }, RecordedArea(doc),
        [&doc] {
            doc.Step();
            return true;
        },
        PictureText{kKivraWorldKeyword, source});
    if (!recorder)
        return false;
    const QString name = QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).fileName();
    return RunSlicedWork(
        parent, QStringLiteral("Record Animation"), QStringLiteral("Recording %1...").arg(name),
        settings.frames, [&] {
            const MovieRecorder::State state = recorder->Advance(kStepsPerSlice);
            return state == MovieRecorder::State::kFailed ? -1 : recorder->FramesTaken();
        });
}
