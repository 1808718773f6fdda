#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/bitmap.h"

// The encoder of one frame of an animated WebP file (webp_movie.h), lossless and exact: the
// frame as a single-image WebP file, a RIFF header and the image's chunks. libwebp encodes it;
// the WebAssembly build, where libwebp is not built, has an encoder of its own.
class WebPFrameEncoder {
  public:
    virtual ~WebPFrameEncoder() = default;
    // The width x height area of the bitmap at (left, top), which lies inside it, into file
    // (its earlier contents replaced, its storage kept for the next frame).
    virtual bool Encode(const Bitmap& bitmap, int left, int top, std::vector<std::uint8_t>& file,
                        std::string& reason) = 0;
};

// nullptr with a reason when the encoder cannot be made.
std::unique_ptr<WebPFrameEncoder> CreateWebPFrameEncoder(int width, int height,
                                                         std::string& reason);
