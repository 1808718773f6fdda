#include "tools/icon_art/png_image.h"

#include <png.h>

#include <csetjmp>

namespace icon_art {

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// libpng reports errors by jumping back here: nothing with a destructor may live in this
// frame between setjmp and the end, so the rows are prepared by the caller.
bool Encode(std::vector<std::uint8_t>& out, png_bytep* rows, int size) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const std::vector<Rgba>& pixels, int size) {
    static_assert(sizeof(Rgba) == 4);
    std::vector<png_bytep> rows(static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y)
        rows[y] = const_cast<png_bytep>(
            reinterpret_cast<const png_byte*>(&pixels[static_cast<std::size_t>(y) * size]));
    std::vector<std::uint8_t> out;
    if (!Encode(out, rows.data(), size))
        out.clear();
    return out;
}

}  // namespace icon_art
