#include "common/movie_file.h"

#include <utility>

#include "common/gif_movie.h"
#include "common/picture_format.h"
#include "common/picture_rows.h"
#include "common/webp_movie.h"
#include "common/write_file_replacing.h"

std::optional<MovieFormat> MovieFormatForName(std::string_view path) {
    if (HasExtension(path, ".webp"))
        return MovieFormat::kWebP;
    if (HasExtension(path, ".gif"))
        return MovieFormat::kGif;
    return std::nullopt;
}

// The piece writer is bound to the member file_, not to the parameter, which has been moved from
// by then; this relies on file_ being declared before out_.
MovieFile::MovieFile(std::string path, int width, int height,
                     std::unique_ptr<ReplacingFileWriter> file)
    : path_(std::move(path)),
      width_(width),
      height_(height),
      file_(std::move(file)),
      out_(std::make_unique<PieceWriter>(*file_)) {}

MovieFile::~MovieFile() = default;

std::unique_ptr<MovieFile> MovieFile::Create(const std::string& path, int width, int height,
                                             int fps, const PictureText& text) {
    const std::optional<MovieFormat> format = MovieFormatForName(path);
    if (!format) {
        ReportFileNotWritten(path, "an animation is written as a .webp or a .gif file");
        return nullptr;
    }
    if (fps < kMinMovieFps || fps > kMaxMovieFps) {
        ReportFileNotWritten(path, "the frame rate must be 1 ... 100 frames a second");
        return nullptr;
    }
    int error = 0;
    std::unique_ptr<ReplacingFileWriter> file = ReplacingFileWriter::Create(path, error);
    if (!file) {
        ReportFileNotWritten(path, SystemErrorText(error));
        return nullptr;
    }
    std::unique_ptr<MovieFile> movie(new MovieFile(path, width, height, std::move(file)));
    std::string reason;
    movie->encoder_ = *format == MovieFormat::kWebP
                          ? CreateWebPMovieEncoder(*movie->out_, width, height, fps, reason, text)
                          : CreateGifMovieEncoder(*movie->out_, width, height, fps, reason);
    if (!movie->encoder_) {
        movie->Fail(reason);
        return nullptr;
    }
    return movie;
}

bool MovieFile::Fail(const std::string& reason) {
    if (!failed_) {
        failed_ = true;
        // An empty reason stands for a write error, whose text is taken from the file writer.
        ReportFileNotWritten(path_, reason.empty() ? FileErrorText(*file_) : reason);
    }
    // What was written goes with the writer; an earlier file stays.
    encoder_.reset();
    return false;
}

bool MovieFile::AddFrame(const Bitmap* bitmap, int left, int top) {
    if (failed_ || !encoder_)
        return false;
    // The rectangle's right and bottom are derived from the fixed frame size: with width 320 and
    // left 10, right is 330.
    if (!bitmap || !AreaInside(*bitmap, PixelRect{left, top, left + width_, top + height_}))
        return Fail(kNoPictureReason);
    std::string reason;
    if (!encoder_->AddFrame(*bitmap, left, top, reason))
        return Fail(reason);
    ++frames_;
    return true;
}

bool MovieFile::Finish() {
    if (failed_ || !encoder_)
        return false;
    std::string reason;
    const bool encoded = encoder_->Finish(reason);
    // The encoder may still write while it is destroyed, so it has to go before Commit puts the
    // file in place.
    encoder_.reset();
    if (!encoded)
        return Fail(reason);
    if (!file_->Commit())
        return Fail("");
    return true;
}
