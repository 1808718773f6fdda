#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/pixel32.h"

// Independent readers of the files the programs write, through the decoders of the same
// libraries (libpng, libwebp's WebPAnimDecoder, giflib's DGifSlurp), so a test compares what a
// viewer would show with the pixels that were written.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<Pixel32> pixels;  // rows top first, 0xffRRGGBB
    bool operator==(const DecodedPicture&) const = default;
};

struct DecodedMovie {
    int width = 0;
    int height = 0;
    std::vector<DecodedPicture> frames;  // each composed onto the canvas, as shown
    std::vector<int> durations;          // milliseconds (WebP) or hundredths (GIF) per frame
    int loopCount = -1;                  // 0: for ever; -1: not given
    std::vector<int> tableSizes;         // GIF: the colour table size of each frame
};

// The pixels of the whole bitmap, or of its area, as a decoded picture.
DecodedPicture PictureOf(const Bitmap& bitmap);
DecodedPicture PictureOf(const Bitmap& bitmap, int left, int top, int width, int height);

// nullopt when the file cannot be read or decoded. ReadPng also checks that the file is 8-bit
// RGB without alpha (anything else is nullopt).
std::optional<DecodedPicture> ReadPng(const std::string& path);
std::optional<DecodedMovie> ReadWebPMovie(const std::string& path);
std::optional<DecodedMovie> ReadGifMovie(const std::string& path);
