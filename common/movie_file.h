#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/movie_encoder.h"
#include "common/picture_text.h"
#include "common/piece_writer.h"
#include "platform/gfx/bitmap.h"
#include "platform/sys/replacing_file_writer.h"

// The animation files the programs write, by the name's extension.
enum class MovieFormat { kWebP, kGif };

// kWebP for a name ending in ".webp", kGif for ".gif" (any case); none for any other.
std::optional<MovieFormat> MovieFormatForName(std::string_view path);

// Frame rates an animation may have: GIF counts delays in hundredths of a second.
inline constexpr int kMinMovieFps = 1;
inline constexpr int kMaxMovieFps = 100;

// An animation file written one frame at a time, through the file writer that replaces an
// earlier file only when the new one is complete: until Finish succeeds the bytes go to a
// temporary, and a MovieFile destroyed before (a recording cancelled) leaves no file behind and
// an earlier one as it was. Every failure shows one warning that names the file and the reason
// (write_file_replacing.h); the object then takes no more frames and Finish fails without another.
class MovieFile {
  public:
    // Starts an animation of width x height frames at fps (kMinMovieFps ... kMaxMovieFps) frames
    // a second in the format the name asks for. nullptr after the warning when the name has no
    // animation extension, the size is beyond the format, or the file cannot be made.
    // The text, the film's source, goes into a WebP file's metadata (webp_movie.h).
    static std::unique_ptr<MovieFile> Create(const std::string& path, int width, int height,
                                             int fps, const PictureText& text = {});
    ~MovieFile();
    MovieFile(const MovieFile&) = delete;
    MovieFile& operator=(const MovieFile&) = delete;

    // Adds the frame-sized area of the bitmap whose top-left corner is (left, top) as the next
    // frame; an area not inside the bitmap (or none) fails with the warning.
    bool AddFrame(const Bitmap* bitmap, int left = 0, int top = 0);
    // Completes the file and puts it in place.
    bool Finish();

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Frames() const { return frames_; }
    const std::string& Path() const { return path_; }

  private:
    MovieFile(std::string path, int width, int height, std::unique_ptr<ReplacingFileWriter> file);
    bool Fail(const std::string& reason);

    std::string path_;
    int width_;
    int height_;
    int frames_ = 0;
    bool failed_ = false;
    // Declared in this order so that the encoder, which may still write while it goes, goes
    // before the piece writer and the file.
    std::unique_ptr<ReplacingFileWriter> file_;
    std::unique_ptr<PieceWriter> out_;
    std::unique_ptr<MovieEncoder> encoder_;
};
