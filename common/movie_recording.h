#pragma once

#include <functional>
#include <string>

#include "platform/gfx/bitmap.h"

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

// Records an animation into path (MovieFile): the first frame is the picture as it stands,
// and each further frame the picture after `every` more calls of step, so the run takes
// (frames - 1) x every steps. The frames are the whole picture, whose size the first one
// fixes. step answers false to stop the run (the caller has reported why); the file is then
// not written and an earlier one stays. False after the warning when the file cannot be
// written.
bool RecordMovie(const std::string& path, const MovieSettings& settings,
                 const std::function<const Bitmap*()>& picture, const std::function<bool()>& step);
