/*
 * Decodes RLE4 and RLE8 streams into a 32-bit bitmap and encodes 4- and 8-bit bitmaps into such
 * streams, counting rows from the bottom up in both directions. Decoding reads the stream as
 * two-byte codes and hands runs and moves to a canvas that keeps the position and clips the
 * drawing. Encoding unpacks a row to one value a byte, splits it into repeated and absolute runs,
 * then adds the row's end mark. Rows are encoded independently, so their outputs joined in order
 * from row 0 form the whole stream.
 */
#include "common/dib_rle.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace {

// --- decoding -----------------------------------------------------------------------------------

// Writes pixels into the picture, clipping every write to it. Row 0 is the bottom row.
class RleCanvas {
  public:
    RleCanvas(Bitmap& target, std::span<const Pixel32, 256> colors)
        : target_(target), colors_(colors), width_(target.Width()), height_(target.Height()) {
        SelectRow();
    }

    // True once the position is above the top row. Rows only ever increase, since moves come from
    // unsigned bytes, so nothing later in the stream could draw.
    bool Finished() const { return row_ >= height_; }

    void NextLine() {
        x_ = 0;
        ++row_;
        SelectRow();
    }
    void Move(int dx, int dy) {
        x_ += dx;
        row_ += dy;
        SelectRow();
    }
    // Pixel k of a run of n, taken from `value(k)`; the column moves past all n.
    template <typename Value>
    void Run(int n, Value value) {
        // Clips on the right: past the edge, visible is negative and the loop does nothing. With
        // width 10 and x_ 8, a run of 5 draws 2 pixels and leaves x_ at 13. Runs do not wrap; only
        // NextLine returns to column 0.
        if (line_) {
            const std::int64_t visible = std::min<std::int64_t>(n, width_ - x_);
            for (std::int64_t k = 0; k < visible; ++k)
                line_[x_ + k] = colors_[value(static_cast<int>(k))];
        }
        x_ += n;
    }

  private:
    void SelectRow() {
        line_ = row_ < height_ ? target_.Row32(static_cast<int>(height_ - 1 - row_)) : nullptr;
    }

    Bitmap& target_;
    std::span<const Pixel32, 256> colors_;
    std::int64_t width_, height_;
    // Column and row may run far past the picture through runs and moves; 64 bits hold any
    // stream a block can carry.
    std::int64_t x_ = 0, row_ = 0;
    Pixel32* line_ = nullptr;  // the current row while it lies inside the picture
};

// --- encoding -----------------------------------------------------------------------------------

constexpr int kMaxRun = 255;

// Appends one row of pixel values (one value a byte).
class RleRowEncoder {
  public:
    RleRowEncoder(int bitCount, std::vector<std::uint8_t>& out) : bitCount_(bitCount), out_(out) {}

    // Runs of three or more equal pixels become a count and a value; what lies between them is
    // gathered into absolute runs. At 8 bits the pixels 5 5 5 5 7 8 9 give 04 05, then 00 03 07 08
    // 09 and a 00 pad.
    void Encode(std::span<const std::uint8_t> pixels) {
        const int width = static_cast<int>(pixels.size());
        int i = 0;
        while (i < width) {
            const int run = RunLength(pixels, i);
            if (run >= 3) {
                EmitRun(run, pixels[i]);
                i += run;
                continue;
            }
            // Gather the stretch up to the next run worth encoding, at most kMaxRun pixels.
            int j = i;
            while (j < width && j - i < kMaxRun) {
                const int r = RunLength(pixels, j);
                if (r >= 3)
                    break;
                // Steps over a whole short run, cut at the limit because an absolute run's length
                // must fit one byte. Pixels cut off start the next stretch.
                j = std::min(j + r, i + kMaxRun);
            }
            // Absolute runs need three pixels or more (0, 1 and 0, 2 are escapes).
            if (j - i >= 3) {
                EmitAbsolute(pixels.subspan(i, j - i));
            } else {
                // A stretch of one or two pixels is written as repeated runs instead: 7 8 becomes
                // 01 07 01 08, and 7 7 becomes 02 07.
                for (int k = i; k < j;) {
                    const int r = std::min(RunLength(pixels, k), j - k);
                    EmitRun(r, pixels[k]);
                    k += r;
                }
            }
            i = j;
        }
    }

  private:
    // Equal pixels starting at from, at least 1 and at most kMaxRun, so that the count fits its
    // byte. A stretch of 600 is therefore encoded as 255, 255 and 90. The caller must pass an
    // index inside the row.
    static int RunLength(std::span<const std::uint8_t> pixels, int from) {
        const int end = std::min(static_cast<int>(pixels.size()), from + kMaxRun);
        int to = from + 1;
        while (to < end && pixels[to] == pixels[from])
            ++to;
        return to - from;
    }

    void EmitRun(int n, std::uint8_t value) {
        out_.push_back(static_cast<std::uint8_t>(n));
        // At 4 bits the value fills both halves of the byte, because the decoder alternates
        // between them along the run.
        out_.push_back(bitCount_ == 8 ? value : static_cast<std::uint8_t>((value << 4) | value));
    }

    void EmitAbsolute(std::span<const std::uint8_t> pixels) {
        const std::size_t n = pixels.size();
        out_.push_back(0);
        out_.push_back(static_cast<std::uint8_t>(n));
        std::size_t bytes;
        if (bitCount_ == 8) {
            out_.insert(out_.end(), pixels.begin(), pixels.end());
            bytes = n;
        } else {
            // Two pixels a byte, the first in the high half; an odd last pixel leaves the low half
            // 0.
            for (std::size_t k = 0; k < n; k += 2) {
                const std::uint8_t low = k + 1 < n ? pixels[k + 1] : 0;
                out_.push_back(static_cast<std::uint8_t>((pixels[k] << 4) | low));
            }
            bytes = (n + 1) / 2;
        }
        // Absolute data is padded to an even length, which the decoder skips. Five 4-bit pixels
        // take 3 bytes and one pad byte.
        if (bytes & 1)
            out_.push_back(0);
    }

    int bitCount_;
    std::vector<std::uint8_t>& out_;
};

}  // namespace

// A stream that breaks off is not an error: decoding stops and what was drawn stays. Pixels that
// no run reaches are not touched, so their colour is whatever target held before the call.
void DecodeRle(std::span<const std::uint8_t> stream, int bitCount,
               std::span<const Pixel32, 256> colors, Bitmap& target) {
    assert(bitCount == 4 || bitCount == 8);
    assert(target.BitCount() == 32);
    RleCanvas canvas(target, colors);
    const std::size_t size = stream.size();
    std::size_t i = 0;
    while (i + 2 <= size && !canvas.Finished()) {
        const int count = stream[i];
        const std::uint8_t value = stream[i + 1];
        i += 2;
        if (count > 0) {
            // At 4 bits the run alternates the two halves of the byte, high half first: count 3
            // with value 0x12 draws 1, 2, 1.
            if (bitCount == 8)
                canvas.Run(count, [value](int) { return value; });
            else
                canvas.Run(count, [value](int k) { return k & 1 ? value & 0xF : value >> 4; });
            continue;
        }
        switch (value) {
            case 0:
                canvas.NextLine();
                break;
            case 1:
                return;
            case 2:
                // The two bytes after this escape are the distances right and up, both unsigned,
                // so a move cannot go back.
                if (i + 2 > size)
                    return;
                canvas.Move(stream[i], stream[i + 1]);
                i += 2;
                break;
            default: {
                const std::size_t bytes = bitCount == 8 ? value : (value + 1u) / 2;
                // i is at most size here, so the subtraction cannot wrap. An absolute run whose
                // data is cut short is dropped whole. Skipping the pad byte below may take i one
                // past size, but then the loop condition ends decoding before i is used again.
                if (bytes > size - i)
                    return;
                const std::uint8_t* data = stream.data() + i;
                if (bitCount == 8)
                    canvas.Run(value, [data](int k) { return data[k]; });
                else
                    canvas.Run(value, [data](int k) {
                        return k & 1 ? data[k / 2] & 0xF : data[k / 2] >> 4;
                    });
                i += bytes + (bytes & 1);  // word padding; a missing last pad byte is harmless
                break;
            }
        }
    }
}

void EncodeRleRow(const Bitmap& bitmap, int row, std::vector<std::uint8_t>& pixels,
                  std::vector<std::uint8_t>& out) {
    const int bitCount = bitmap.BitCount();
    assert(bitCount == 4 || bitCount == 8);
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    // pixels is scratch space that callers pass again for each row to save allocations. out is
    // only appended to, so a caller wanting one row alone must clear it first.
    pixels.resize(static_cast<std::size_t>(width));
    const std::uint8_t* line = bitmap.Scanline(height - 1 - row);
    if (bitCount == 8) {
        std::copy(line, line + width, pixels.begin());
    } else {
        for (int x = 0; x < width; ++x)
            pixels[x] = static_cast<std::uint8_t>(x & 1 ? line[x >> 1] & 0xF : line[x >> 1] >> 4);
    }
    RleRowEncoder(bitCount, out).Encode(pixels);
    out.push_back(0);
    // 0, 0 ends a row and 0, 1 the bitmap. The last row gets only the second, which ends its line
    // as well.
    out.push_back(row + 1 < height ? 0 : 1);
}

std::vector<std::uint8_t> EncodeRle(const Bitmap& bitmap) {
    assert(bitmap.BitCount() == 4 || bitmap.BitCount() == 8);
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> pixels;
    for (int row = 0; row < bitmap.Height(); ++row)
        EncodeRleRow(bitmap, row, pixels, out);
    // With no rows, no call above wrote the end mark, so it is added here and the stream is still
    // complete.
    if (bitmap.Height() == 0) {
        out.push_back(0);
        out.push_back(1);
    }
    return out;
}
