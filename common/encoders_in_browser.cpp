// The WebAssembly build of the PNG and WebP writers. The page encodes its pictures with the
// browser's own encoders (canvas.toBlob), and the encoder libraries are not built for
// WebAssembly, so here each writer reports that it cannot write and writes nothing (GIF films
// have an encoder of their own there, gif_movie_own.cpp). PNG files are decoded by the browser
// beforehand (browser_decoded_png.h).
#include <algorithm>
#include <cstring>

#include "common/browser_decoded_png.h"
#include "common/png_file.h"
#include "common/webp_movie.h"
#include "common/write_file_replacing.h"

namespace {

constexpr const char* kNotInTheBrowser = "this format is written by the page, not the module";

struct DecodedPng {
    std::vector<std::uint8_t> png;
    std::unique_ptr<Bitmap> picture;
};

std::vector<DecodedPng>& DecodedPngs() {
    static std::vector<DecodedPng> kept;
    return kept;
}

}  // namespace

void KeepBrowserDecodedPng(std::vector<std::uint8_t> png, std::unique_ptr<Bitmap> picture) {
    if (picture && picture->BitCount() == 32)
        DecodedPngs().push_back({std::move(png), std::move(picture)});
}

void ForgetBrowserDecodedPngs() {
    DecodedPngs().clear();
}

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

// As the native decoder gives it: opaque, any transparency laid over white (rounded to nearest).
std::unique_ptr<Bitmap> DecodePng(const std::uint8_t* bytes, std::size_t count,
                                  std::string& reason) {
    const auto& kept = DecodedPngs();
    const auto found = std::find_if(kept.begin(), kept.end(), [&](const DecodedPng& d) {
        return d.png.size() == count && std::equal(d.png.begin(), d.png.end(), bytes);
    });
    if (found == kept.end()) {
        reason = "the browser could not decode the picture";
        return nullptr;
    }
    const Bitmap& from = *found->picture;
    std::unique_ptr<Bitmap> picture = Bitmap::Create(from.Width(), from.Height(), 32);
    if (!picture) {
        reason = kOutOfMemoryReason;
        return nullptr;
    }
    for (int y = 0; y < from.Height(); ++y) {
        const Pixel32* in = from.Row32(y);
        Pixel32* out = picture->Row32(y);
        for (int x = 0; x < from.Width(); ++x) {
            const Pixel32 p = in[x];
            const std::uint32_t a = p >> 24;
            Pixel32 over = 0xff000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const std::uint32_t c = (p >> shift) & 0xff;
                over |= ((c * a + 127) / 255 + 255 - a) << shift;
            }
            out[x] = over;
        }
    }
    return picture;
}

bool SavePngFile(const std::string& path, const Bitmap*) {
    ReportFileNotWritten(path, kNotInTheBrowser);
    return false;
}

std::unique_ptr<MovieEncoder> CreateWebPMovieEncoder(PieceWriter&, int, int, int,
                                                     std::string& reason, const PictureText&) {
    reason = kNotInTheBrowser;
    return nullptr;
}
