/*
 * Turns bitmaps in memory and PNG, WebP and GIF files into plain lists of 32-bit pixels, row by
 * row from the top left. The movie readers give each frame as the full canvas after drawing, not
 * just the part that changed. Each reader fills a local picture or movie and moves it into the
 * result only after decoding has succeeded, so a caller gets complete data or nullopt. Library
 * handles are released by hand before the result is returned.
 */
#include "tests/support/picture_decoders.h"

#include <gif_lib.h>
#include <png.h>
#include <webp/demux.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
}

// The Netscape block's loop count, or -1 without one.
int LoopCount(const ExtensionBlock* blocks, int count) {
    // Stops one block early because the count sits in the block after the name.
    for (int i = 0; i + 1 < count; ++i) {
        const ExtensionBlock& block = blocks[i];
        // The data block holds an id byte, then the count with its low byte first: bytes 1, 2, 1
        // give 2 | 1 << 8 = 258.
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
            std::equal(block.Bytes, block.Bytes + 11, "NETSCAPE2.0") &&
            blocks[i + 1].ByteCount == 3)
            return blocks[i + 1].Bytes[1] | blocks[i + 1].Bytes[2] << 8;
    }
    return -1;
}

}  // namespace

// The rectangle must lie within the bitmap as far as PixelColor requires, since nothing is clipped
// here. Width and height also size the reservation, so neither may be negative.
DecodedPicture PictureOf(const Bitmap& bitmap, int left, int top, int width, int height) {
    DecodedPicture picture{width, height, {}};
    picture.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x)
            picture.pixels.push_back(ToPixel32(bitmap.PixelColor(x, y)));
    }
    return picture;
}

DecodedPicture PictureOf(const Bitmap& bitmap) {
    return PictureOf(bitmap, 0, 0, bitmap.Width(), bitmap.Height());
}

std::optional<DecodedPicture> ReadPng(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::nullopt;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::optional<DecodedPicture> result;
    std::vector<png_byte> row;
    // With no error handler given, libpng reports an error by jumping back here with a nonzero
    // value. The block is then skipped, result stays empty, and the cleanup below still runs.
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_read_info(png, info);
        // The loop below takes three bytes per pixel and one pass over the rows, which holds for
        // just this kind of PNG; others give nullopt.
        if (png_get_bit_depth(png, info) == 8 &&
            png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB &&
            png_get_interlace_type(png, info) == PNG_INTERLACE_NONE) {
            DecodedPicture picture;
            picture.width = static_cast<int>(png_get_image_width(png, info));
            picture.height = static_cast<int>(png_get_image_height(png, info));
            row.resize(png_get_rowbytes(png, info));
            for (int y = 0; y < picture.height; ++y) {
                png_read_row(png, row.data(), nullptr);
                for (int x = 0; x < picture.width; ++x)
                    picture.pixels.push_back(
                        MakePixel32(row[3 * x], row[3 * x + 1], row[3 * x + 2]));
            }
            // Reads to the end of the file before the result is set, so an error after the last
            // row also gives nullopt.
            png_read_end(png, nullptr);
            result = std::move(picture);
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return result;
}

std::optional<DecodedMovie> ReadWebPMovie(const std::string& path) {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadBytes(path);
    if (!bytes)
        return std::nullopt;
    // WebPData only points at the bytes, so the vector has to outlive the decoder.
    WebPData data{bytes->data(), bytes->size()};
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options))
        return std::nullopt;
    options.color_mode = MODE_BGRA;  // little-endian words 0xAARRGGBB
    options.use_threads = 0;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder)
        return std::nullopt;
    WebPAnimInfo info;
    std::optional<DecodedMovie> result;
    if (WebPAnimDecoderGetInfo(decoder, &info)) {
        DecodedMovie movie;
        movie.width = static_cast<int>(info.canvas_width);
        movie.height = static_cast<int>(info.canvas_height);
        movie.loopCount = static_cast<int>(info.loop_count);
        int previous = 0;
        bool ok = true;
        while (ok && WebPAnimDecoderHasMoreFrames(decoder)) {
            // The decoder owns this buffer and reuses it for the next frame, so the pixels are
            // copied out below.
            std::uint8_t* pixels = nullptr;
            int timestamp = 0;
            ok = WebPAnimDecoderGetNext(decoder, &pixels, &timestamp);
            if (!ok)
                break;
            DecodedPicture frame{movie.width, movie.height, {}};
            for (int i = 0; i < movie.width * movie.height; ++i) {
                const std::uint8_t* p = pixels + 4 * i;
                // Alpha stays in the top byte, so a frame that is not opaque shows.
                frame.pixels.push_back(static_cast<Pixel32>(p[3]) << 24 |
                                       static_cast<Pixel32>(p[2]) << 16 |
                                       static_cast<Pixel32>(p[1]) << 8 | p[0]);
            }
            movie.frames.push_back(std::move(frame));
            // WebP gives the time at which a frame ends, in milliseconds, counted from the start:
            // ends at 40 and 100 become durations 40 and 60.
            movie.durations.push_back(timestamp - previous);
            previous = timestamp;
        }
        if (ok)
            result = std::move(movie);
    }
    WebPAnimDecoderDelete(decoder);
    return result;
}

std::optional<DecodedMovie> ReadGifMovie(const std::string& path) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif)
        return std::nullopt;
    std::optional<DecodedMovie> result;
    if (DGifSlurp(gif) == GIF_OK) {
        DecodedMovie movie;
        movie.width = gif->SWidth;
        movie.height = gif->SHeight;
        // One canvas serves all images, so each is drawn over what the earlier ones left. It
        // starts black, which shows wherever nothing has been drawn.
        std::vector<Pixel32> canvas(static_cast<std::size_t>(movie.width * movie.height),
                                    kBlackPixel32);
        bool ok = true;
        for (int i = 0; i < gif->ImageCount && ok; ++i) {
            const SavedImage& image = gif->SavedImages[i];
            const GifImageDesc& d = image.ImageDesc;
            // An image's own colour table takes precedence over the one shared by the file.
            const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
            // Rejects an image that has no colour table or reaches past the canvas, because the
            // writes below are not checked again.
            ok = map && d.Left >= 0 && d.Top >= 0 && d.Left + d.Width <= movie.width &&
                 d.Top + d.Height <= movie.height;
            if (!ok)
                break;
            movie.tableSizes.push_back(map->ColorCount);
            GraphicsControlBlock control{};
            // Without a control block for this image, giflib sets the transparent index to -1,
            // which no pixel matches.
            DGifSavedExtensionToGCB(gif, i, &control);
            for (int y = 0; y < d.Height; ++y) {
                for (int x = 0; x < d.Width; ++x) {
                    const int index = image.RasterBits[y * d.Width + x];
                    if (index == control.TransparentColor)
                        continue;
                    // An index past the table takes colour 0: with 4 colours, index 7 does.
                    const GifColorType c = map->Colors[index < map->ColorCount ? index : 0];
                    // On a canvas 10 wide, an image at left 2, top 3 puts its pixel (1, 1) at (3 +
                    // 1) * 10 + 2 + 1 = 43.
                    canvas[static_cast<std::size_t>((d.Top + y) * movie.width + d.Left + x)] =
                        MakePixel32(c.Red, c.Green, c.Blue);
                }
            }
            movie.frames.push_back(DecodedPicture{movie.width, movie.height, canvas});
            // GIF delays are in hundredths of a second, unlike the milliseconds of ReadWebPMovie.
            movie.durations.push_back(control.DelayTime);
        }
        // The loop block stands before the first image, whose extensions giflib keeps with it.
        if (gif->ImageCount > 0)
            movie.loopCount = LoopCount(gif->SavedImages[0].ExtensionBlocks,
                                        gif->SavedImages[0].ExtensionBlockCount);
        if (ok)
            result = std::move(movie);
    }
    DGifCloseFile(gif, &error);
    return result;
}
