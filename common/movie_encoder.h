#pragma once

#include <memory>
#include <string>

#include "common/piece_writer.h"
#include "platform/gfx/bitmap.h"

// One animation format's encoder, fed one frame at a time and writing into a PieceWriter.
// Every frame has the size given at creation and is taken from a bitmap at (left, top), the
// area lying inside it (MovieFile checks). Failures give false with a reason; an empty reason
// means the PieceWriter could not write (the file's own reason applies).
class MovieEncoder {
  public:
    virtual ~MovieEncoder() = default;

    // Adds the next frame, shown for the time the frame rate gives it.
    virtual bool AddFrame(const Bitmap& bitmap, int left, int top, std::string& reason) = 0;
    // Writes what remains; the encoder takes no more frames afterwards.
    virtual bool Finish(std::string& reason) = 0;
};

// When frame `index` starts, in units of 1/unitsPerSecond seconds, at fps frames a second:
// rounded from the exact time, so that the rounding errors never add up.
constexpr long long FrameStart(long long index, int fps, int unitsPerSecond) {
    return (index * unitsPerSecond + fps / 2) / fps;
}
