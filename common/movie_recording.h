#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/movie_file.h"
#include "common/picture_text.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/pixel_rect.h"

// Limits of a recorded animation, as the batch programs and the desktop dialogs take them.
inline constexpr int kMaxMovieFrames = 100000;
inline constexpr int kMaxMovieEvery = 1000000;

// What a recording is: how many frames, how many model steps from one frame to the next, and
// the frame rate the file plays them at.
struct MovieSettings {
    int frames = 0;
    int every = 1;
    int fps = 25;
};

// A recording made a little at a time: the first frame is the picture as it stands, and each
// further frame the picture after `every` more calls of step, so the whole recording takes
// (frames - 1) x every steps. Each frame is the same area of the picture. A desktop program
// calls Advance from its event loop with a small budget and stays responsive; a batch program
// lets it run to the end. A recorder destroyed before it is done (a cancelled recording) leaves
// no file behind and an earlier one as it was.
class MovieRecorder {
  public:
    // Where a recording stands after an Advance.
    enum class State { kRecording, kDone, kFailed };

    // step answers false to stop the recording (whoever stepped has reported why). nullptr
    // after the warning when there is no picture, the area is not inside it, or the file cannot
    // be started (MovieFile::Create). The first frame is not taken yet: the first Advance does.
    // The text, the film's source, is kept where the format has room for it (MovieFile).
    static std::unique_ptr<MovieRecorder> Start(const std::string& path,
                                                const MovieSettings& settings,
                                                std::function<const Bitmap*()> picture,
                                                const PixelRect& area, std::function<bool()> step,
                                                const PictureText& text = {});

    // Runs up to maxSteps steps toward the next frame, or takes that frame once its steps are
    // done (one frame a call at most); the call that takes the last frame completes the file.
    // A failure has shown its warning; kFailed then and from then on.
    State Advance(int maxSteps);

    int FramesTaken() const { return framesTaken_; }
    int Frames() const { return settings_.frames; }
    State Current() const { return state_; }

  private:
    MovieRecorder(std::unique_ptr<MovieFile> movie, const MovieSettings& settings,
                  std::function<const Bitmap*()> picture, const PixelRect& area,
                  std::function<bool()> step);

    std::unique_ptr<MovieFile> movie_;
    MovieSettings settings_;
    std::function<const Bitmap*()> picture_;
    PixelRect area_;
    std::function<bool()> step_;
    int framesTaken_ = 0;
    int stepsToFrame_ = 0;  // steps still due before the next frame
    State state_ = State::kRecording;
};

// A whole recording at once, of the whole picture (whose size the first frame fixes). False
// after the warning when the file cannot be written, or when step stopped it (no file then).
bool RecordMovie(const std::string& path, const MovieSettings& settings,
                 const std::function<const Bitmap*()>& picture, const std::function<bool()>& step,
                 const PictureText& text = {});
