// The tarvel page's Record: a film of the picture through the programs' film writer, made a
// little at a time between the page's display frames, as the desktop's recording is.

#include <emscripten/emscripten.h>

#include <memory>
#include <string>

#include "common/movie_recording.h"
#include "common/picture_text.h"
#include "tarvel/clock/clock_file.h"
#include "tarvel/session/tarvel_session.h"
#include "web/api_guard.h"
#include "web/tarvel_page.h"

namespace {

std::unique_ptr<MovieRecorder>& Recorder() {
    static std::unique_ptr<MovieRecorder> recorder;
    return recorder;
}

}  // namespace

extern "C" {

// Starts a film of frames frames, every ticks apart, at fps, of the window's width x height of
// the picture, into path (its name says the format), keeping the clock it starts from: the
// first frame is the picture as it stands. False after the warning.
EMSCRIPTEN_KEEPALIVE int tv_record_start(const char* path, int frames, int every, int fps,
                                         int width, int height) try {
    TarvelSession* s = PageSession();
    Recorder().reset();
    if (!s || frames < 1 || frames > kMaxMovieFrames || every < 1 || every > kMaxMovieEvery)
        return 0;
    const std::string source = ClockFileText(s->clock);
    Recorder() = MovieRecorder::Start(
        path, {frames, every, fps}, [s] { return s->canvas.Picture(); },
        PixelRect{0, 0, width, height},
        [s] {
            s->Tick();
            return true;
        },
        PictureText{kTarvelClockKeyword, source});
    return Recorder() != nullptr;
} catch (...) {
    return ApiFailed(0);
}

// Up to maxSteps ticks toward the next frame, or that frame: the frames taken so far, or -1
// when the film failed (after the warning). The last frame completes the file.
EMSCRIPTEN_KEEPALIVE int tv_record_advance(int maxSteps) try {
    MovieRecorder* recorder = Recorder().get();
    if (!recorder)
        return -1;
    if (recorder->Advance(maxSteps) == MovieRecorder::State::kFailed) {
        Recorder().reset();
        return -1;
    }
    const int taken = recorder->FramesTaken();
    if (recorder->Current() == MovieRecorder::State::kDone)
        Recorder().reset();
    return taken;
} catch (...) {
    Recorder().reset();
    return ApiFailed(-1);
}

// Cancel: no file is left behind.
EMSCRIPTEN_KEEPALIVE void tv_record_cancel() try { Recorder().reset(); } catch (...) {
    ApiFailed();
}

}  // extern "C"
