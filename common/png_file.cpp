#include "common/png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "common/picture_rows.h"
#include "common/write_file_replacing.h"

namespace {

// What libpng's callbacks reach through their pointers. Plain data only: libpng reports errors
// by longjmp, which must not skip any destructor.
struct PngSink {
    PieceWriter* out;
    bool writeFailed;
    char message[200];
};

void OnPngError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
    std::strncpy(sink->message, message ? message : "", sizeof sink->message - 1);
    // strncpy adds no terminator when the message fills its limit, so the last byte is set by
    // hand; longer messages are cut to 199 characters.
    sink->message[sizeof sink->message - 1] = '\0';
    // libpng requires that an error handler does not return, so control goes back to the setjmp in
    // EncodePng.
    png_longjmp(png, 1);
}

// An empty handler keeps warnings quiet; with a null one libpng would use its own, which prints to
// stderr.
void OnPngWarning(png_structp, png_const_charp) {}

void OnPngWrite(png_structp png, png_bytep data, std::size_t count) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (!sink->out->Append(data, count)) {
        // Must be set before png_error, which does not return. StreamPngFile reads it to tell a
        // file failure from an encoder failure.
        sink->writeFailed = true;
        png_error(png, "write failed");
    }
}

// Nothing to do, as PieceWriter decides when to write. It is still passed because a null flush
// callback selects libpng's default, which treats the io pointer as a FILE.
void OnPngFlush(png_structp) {}

// The encoding proper. Between setjmp and any longjmp there are only plain locals here; the
// buffers are the caller's.
bool EncodePng(png_structp png, png_infop info, const Bitmap& bitmap, const PixelRect& area,
               png_text* text, Pixel32* pixels, png_bytep rgb) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    const int width = area.Width();
    png_set_IHDR(png, info, static_cast<png_uint_32>(width),
                 static_cast<png_uint_32>(area.Height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (text)
        png_set_text(png, info, text, 1);
    png_write_info(png, info);
    for (int y = area.top; y < area.bottom; ++y) {
        ReadRow32(bitmap, area.left, y, width, pixels);
        for (int x = 0; x < width; ++x) {
            const Pixel32 p = pixels[x];
            rgb[3 * x] = static_cast<png_byte>(p >> 16);
            rgb[3 * x + 1] = static_cast<png_byte>(p >> 8);
            rgb[3 * x + 2] = static_cast<png_byte>(p);
        }
        png_write_row(png, rgb);
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

bool StreamPngFile(const Bitmap& bitmap, const PixelRect& area, PieceWriter& out,
                   std::string& reason, const PictureText& text) {
    if (!AreaInside(bitmap, area)) {
        reason = kNoPictureReason;
        return false;
    }
    std::vector<Pixel32> pixels;
    std::vector<png_byte> rgb;
    // libpng takes C strings; the chunk goes out uncompressed so that any reader finds it.
    std::string keyword;
    std::string words;
    png_text chunk{};
    try {
        pixels.resize(static_cast<std::size_t>(area.Width()));
        rgb.resize(3 * static_cast<std::size_t>(area.Width()));
        keyword = text.keyword;
        words = text.text;
    } catch (const std::bad_alloc&) {
        reason = kOutOfMemoryReason;
        return false;
    }

    chunk.compression = PNG_ITXT_COMPRESSION_NONE;
    chunk.key = keyword.data();
    chunk.text = words.data();
    chunk.itxt_length = words.size();
    chunk.lang = nullptr;
    chunk.lang_key = nullptr;

    PngSink sink{&out, false, {}};
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        reason = kOutOfMemoryReason;
        return false;
    }
    png_set_write_fn(png, &sink, OnPngWrite, OnPngFlush);
    const bool encoded = EncodePng(png, info, bitmap, area, text.Empty() ? nullptr : &chunk,
                                   pixels.data(), rgb.data());
    png_destroy_write_struct(&png, &info);

    if (!encoded || !out.Finish()) {
        // A failed write leaves the reason to the file; the encoder's own failures give theirs.
        if (!sink.writeFailed && !out.Failed())
            reason = std::string("PNG encoder: ") + sink.message;
        return false;
    }
    return true;
}

bool SavePngFile(const std::string& path, const Bitmap& bitmap, const PixelRect& area,
                 const PictureText& text) {
    return WriteFileReplacing(path, [&](File& file, std::string& reason) {
        PieceWriter out(file);
        return StreamPngFile(bitmap, area, out, reason, text);
    });
}

bool SavePngFile(const std::string& path, const Bitmap* bitmap) {
    if (!bitmap) {
        ReportFileNotWritten(path, kNoPictureReason);
        return false;
    }
    return SavePngFile(path, *bitmap, PixelRect{0, 0, bitmap->Width(), bitmap->Height()});
}

bool EncodePng(const Bitmap& bitmap, std::vector<std::uint8_t>& bytes, std::string& reason) {
    MemoryFile file;
    PieceWriter out(file);
    if (!StreamPngFile(bitmap, PixelRect{0, 0, bitmap.Width(), bitmap.Height()}, out, reason))
        return false;
    // Assigned only after complete encoding, so a failure leaves the caller's bytes as they were.
    bytes = file.Bytes();
    return true;
}

std::unique_ptr<Bitmap> DecodePng(const std::uint8_t* bytes, std::size_t count,
                                  std::string& reason) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // The simplified reader reports its failures in image.message and never longjmps out.
    if (!png_image_begin_read_from_memory(&image, bytes, count)) {
        reason = std::string("PNG decoder: ") + image.message;
        return nullptr;
    }
    if (image.width == 0 || image.height == 0 || image.width > 0x7fffffffu ||
        image.height > 0x7fffffffu ||
        std::uint64_t{image.width} * image.height >
            static_cast<std::uint64_t>(Bitmap::kMaxPixels)) {
        png_image_free(&image);
        reason = "the picture is larger than a picture can be";
        return nullptr;
    }
    if (std::uint64_t{image.width} * image.height > PngPixelBound(count)) {
        png_image_free(&image);
        reason = "the file is too small for the size its picture claims (" +
                 std::to_string(image.width) + " x " + std::to_string(image.height) + " pixels)";
        return nullptr;
    }
    // Blue, green, red, alpha bytes are the display word 0xAARRGGBB in memory.
    image.format = PNG_FORMAT_BGRA;
    std::unique_ptr<Bitmap> picture =
        Bitmap::Create(static_cast<int>(image.width), static_cast<int>(image.height), 32);
    if (!picture) {
        png_image_free(&image);
        reason = kOutOfMemoryReason;
        return nullptr;
    }
    if (!png_image_finish_read(&image, nullptr, picture->Scanline(0), picture->Stride(), nullptr)) {
        reason = std::string("PNG decoder: ") + image.message;
        png_image_free(&image);
        return nullptr;
    }
    // Over white, rounding to nearest: c * a / 255 + 255 - a, for each colour byte.
    for (int y = 0; y < picture->Height(); ++y) {
        Pixel32* row = picture->Row32(y);
        for (int x = 0; x < picture->Width(); ++x) {
            const Pixel32 p = row[x];
            const std::uint32_t a = p >> 24;
            if (a == 255)
                continue;
            Pixel32 over = 0xff000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const std::uint32_t c = (p >> shift) & 0xff;
                over |= ((c * a + 127) / 255 + 255 - a) << shift;
            }
            row[x] = over;
        }
    }
    return picture;
}
