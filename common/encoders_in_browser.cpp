// The WebAssembly build of the PNG, WebP and GIF writers. The page encodes its pictures with the
// browser's own encoders (canvas.toBlob), and the encoder libraries are not built for
// WebAssembly, so here each writer reports that it cannot write and writes nothing.
#include "common/gif_movie.h"
#include "common/png_file.h"
#include "common/webp_movie.h"
#include "common/write_file_replacing.h"

namespace {

constexpr const char* kNotInTheBrowser = "this format is written by the page, not the module";

}  // namespace

bool StreamPngFile(const Bitmap&, const PixelRect&, PieceWriter&, std::string& reason,
                   const PictureText&) {
    reason = kNotInTheBrowser;
    return false;
}

bool SavePngFile(const std::string& path, const Bitmap&, const PixelRect&, const PictureText&) {
    ReportFileNotWritten(path, kNotInTheBrowser);
    return false;
}

bool EncodePng(const Bitmap&, std::vector<std::uint8_t>&, std::string& reason) {
    reason = kNotInTheBrowser;
    return false;
}

std::unique_ptr<Bitmap> DecodePng(const std::uint8_t*, std::size_t, std::string& reason) {
    reason = kNotInTheBrowser;
    return nullptr;
}

bool SavePngFile(const std::string& path, const Bitmap*) {
    ReportFileNotWritten(path, kNotInTheBrowser);
    return false;
}

std::unique_ptr<MovieEncoder> CreateGifMovieEncoder(PieceWriter&, int, int, int,
                                                    std::string& reason) {
    reason = kNotInTheBrowser;
    return nullptr;
}

std::unique_ptr<MovieEncoder> CreateWebPMovieEncoder(PieceWriter&, int, int, int,
                                                     std::string& reason, const PictureText&) {
    reason = kNotInTheBrowser;
    return nullptr;
}
