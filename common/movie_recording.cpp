#include "common/movie_recording.h"

#include <memory>

#include "common/movie_file.h"
#include "common/write_failure.h"

bool RecordMovie(const std::string& path, const MovieSettings& settings,
                 const std::function<const Bitmap*()>& picture, const std::function<bool()>& step) {
    const Bitmap* first = picture();
    if (!first) {
        ReportFileNotWritten(path, kNoPictureReason);
        return false;
    }
    const std::unique_ptr<MovieFile> movie =
        MovieFile::Create(path, first->Width(), first->Height(), settings.fps);
    if (!movie || !movie->AddFrame(first))
        return false;
    for (int frame = 1; frame < settings.frames; ++frame) {
        for (int n = 0; n < settings.every; ++n) {
            if (!step())
                return false;
        }
        if (!movie->AddFrame(picture()))
            return false;
    }
    return movie->Finish();
}
