#include "common/movie_recording.h"

#include <limits>
#include <utility>

#include "common/picture_rows.h"
#include "common/progress_meter.h"
#include "common/write_file_replacing.h"

MovieRecorder::MovieRecorder(std::unique_ptr<MovieFile> movie, const MovieSettings& settings,
                             std::function<const Bitmap*()> picture, const PixelRect& area,
                             std::function<bool()> step)
    : movie_(std::move(movie)),
      settings_(settings),
      picture_(std::move(picture)),
      area_(area),
      step_(std::move(step)) {}

std::unique_ptr<MovieRecorder> MovieRecorder::Start(
    const std::string& path, const MovieSettings& settings, std::function<const Bitmap*()> picture,
    const PixelRect& area, std::function<bool()> step, const PictureText& text) {
    const Bitmap* first = picture();
    if (!first || !AreaInside(*first, area)) {
        ReportFileNotWritten(path, kNoPictureReason);
        return nullptr;
    }
    if (settings.frames < 1 || settings.frames > kMaxMovieFrames || settings.every < 1 ||
        settings.every > kMaxMovieEvery) {
        ReportFileNotWritten(path, "the frame count or the steps between frames are out of range");
        return nullptr;
    }
    std::unique_ptr<MovieFile> movie =
        MovieFile::Create(path, area.Width(), area.Height(), settings.fps, text);
    if (!movie)
        return nullptr;
    return std::unique_ptr<MovieRecorder>(
        new MovieRecorder(std::move(movie), settings, std::move(picture), area, std::move(step)));
}

// Takes at most one frame a call. With 5 steps to go and maxSteps 2, three calls run 2, 2 and 1
// steps, and the third takes the frame. Once recording has ended, a call just repeats the final
// state.
MovieRecorder::State MovieRecorder::Advance(int maxSteps) {
    if (state_ != State::kRecording)
        return state_;
    if (stepsToFrame_ > 0) {
        for (int n = 0; n < maxSteps && stepsToFrame_ > 0; ++n, --stepsToFrame_) {
            if (!step_()) {
                movie_.reset();  // no file, an earlier one kept
                return state_ = State::kFailed;
            }
        }
        // The step budget ran out before the frame was due; the remaining count carries over to
        // the next call.
        if (stepsToFrame_ > 0)
            return state_;
    }
    // The picture is asked for again at each frame, so the bitmap may be a different object from
    // one frame to the next. A null or too small one fails here, with AddFrame giving the warning.
    if (!movie_->AddFrame(picture_(), area_.left, area_.top)) {
        movie_.reset();
        return state_ = State::kFailed;
    }
    ++framesTaken_;
    stepsToFrame_ = settings_.every;
    if (framesTaken_ < settings_.frames)
        return state_;
    const bool finished = movie_->Finish();
    // The movie is released whether or not Finish succeeded; the state set below keeps later calls
    // from reaching it.
    movie_.reset();
    return state_ = finished ? State::kDone : State::kFailed;
}

bool RecordMovie(const std::string& path, const MovieSettings& settings,
                 const std::function<const Bitmap*()>& picture, const std::function<bool()>& step,
                 const PictureText& text) {
    const Bitmap* first = picture();
    const PixelRect whole = first ? PixelRect{0, 0, first->Width(), first->Height()} : PixelRect{};
    const std::unique_ptr<MovieRecorder> recorder =
        MovieRecorder::Start(path, settings, picture, whole, step, text);
    if (!recorder)
        return false;
    ProgressMeter progress(settings.frames, "frames");
    MovieRecorder::State state = MovieRecorder::State::kRecording;
    while (state == MovieRecorder::State::kRecording) {
        state = recorder->Advance(std::numeric_limits<int>::max());
        progress.Update(recorder->FramesTaken());
    }
    return state == MovieRecorder::State::kDone;
}
