// The animated GIF encoder of the WebAssembly build, where giflib is not built: the same file as
// gif_movie.cpp writes through giflib (the same blocks, the same tables and indices, and LZW
// codes chosen by the same rules), written here in full.
#include <array>
#include <cstdint>
#include <new>
#include <vector>

#include "common/gif_movie.h"
#include "common/gif_palette.h"
#include "common/picture_rows.h"
#include "common/write_file_replacing.h"

namespace {

constexpr int kMaxCode = 4095;   // codes are at most 12 bits
constexpr int kHashSize = 8192;  // open addressing, at most half full
constexpr std::uint32_t kEmpty = 0xffffffffu;

// The LZW stream of one image in data sub-blocks of up to 255 bytes, into the writer.
class GifLzw {
  public:
    explicit GifLzw(PieceWriter& out) : out_(out), keys_(kHashSize), codes_(kHashSize) {}

    bool Start(int bitsPerPixel) {
        minBits_ = bitsPerPixel < 2 ? 2 : bitsPerPixel;
        clear_ = 1 << minBits_;
        eoi_ = clear_ + 1;
        const std::uint8_t size = static_cast<std::uint8_t>(minBits_);
        ResetTable();
        current_ = -1;
        bits_ = 0;
        bitCount_ = 0;
        block_.clear();
        return out_.Append(&size, 1) && Output(clear_);
    }

    bool Put(const std::uint8_t* pixels, int count) {
        int i = 0;
        if (current_ < 0 && count > 0)
            current_ = pixels[i++];
        for (; i < count; ++i) {
            const int pixel = pixels[i];
            const std::uint32_t key = (static_cast<std::uint32_t>(current_) << 8) | pixel;
            const std::size_t slot = Find(key);
            if (keys_[slot] == key) {
                current_ = codes_[slot];
                continue;
            }
            if (!Output(current_))
                return false;
            current_ = pixel;
            if (next_ >= kMaxCode) {
                if (!Output(clear_))
                    return false;
                ResetTable();
            } else {
                keys_[slot] = key;
                codes_[slot] = static_cast<std::uint16_t>(next_++);
            }
        }
        return true;
    }

    bool Finish() {
        if ((current_ >= 0 && !Output(current_)) || !Output(eoi_))
            return false;
        if (bitCount_ > 0 && !Byte(static_cast<std::uint8_t>(bits_)))
            return false;
        static const std::uint8_t kEnd = 0;
        return Flush() && out_.Append(&kEnd, 1);
    }

  private:
    void ResetTable() {
        std::fill(keys_.begin(), keys_.end(), kEmpty);
        next_ = eoi_ + 1;
        codeBits_ = minBits_ + 1;
    }

    std::size_t Find(std::uint32_t key) const {
        std::size_t slot = (key * 2654435761u) >> 19;
        while (keys_[slot] != kEmpty && keys_[slot] != key)
            slot = (slot + 1) & (kHashSize - 1);
        return slot;
    }

    // A code at the present width, low bits first; the width grows once the next code needs
    // it, as a decoder's does.
    bool Output(int code) {
        bits_ |= static_cast<std::uint32_t>(code) << bitCount_;
        bitCount_ += codeBits_;
        while (bitCount_ >= 8) {
            if (!Byte(static_cast<std::uint8_t>(bits_)))
                return false;
            bits_ >>= 8;
            bitCount_ -= 8;
        }
        if (next_ >= (1 << codeBits_) && code <= kMaxCode && codeBits_ < 12)
            ++codeBits_;
        return true;
    }

    bool Byte(std::uint8_t byte) {
        block_.push_back(byte);
        return block_.size() < 255 || Flush();
    }

    bool Flush() {
        if (block_.empty())
            return true;
        const std::uint8_t length = static_cast<std::uint8_t>(block_.size());
        const bool written = out_.Append(&length, 1) && out_.Append(block_.data(), block_.size());
        block_.clear();
        return written;
    }

    PieceWriter& out_;
    std::vector<std::uint32_t> keys_;  // (prefix code << 8) | pixel
    std::vector<std::uint16_t> codes_;
    int minBits_ = 2;
    int clear_ = 4;
    int eoi_ = 5;
    int next_ = 6;
    int codeBits_ = 3;
    int current_ = -1;
    std::uint32_t bits_ = 0;
    int bitCount_ = 0;
    std::vector<std::uint8_t> block_;
};

void PutWord(std::vector<std::uint8_t>& bytes, int value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

class OwnGifMovieEncoder final : public MovieEncoder {
  public:
    OwnGifMovieEncoder(PieceWriter& out, int width, int height, int fps)
        : out_(out), lzw_(out), width_(width), height_(height), fps_(fps) {}

    // GIF89a, no global table (each frame brings its own), and the Netscape block: loop for
    // ever.
    bool Open(std::string& reason) {
        std::vector<std::uint8_t> head = {'G', 'I', 'F', '8', '9', 'a'};
        PutWord(head, width_);
        PutWord(head, height_);
        head.insert(head.end(), {0x77, 0, 0});
        head.insert(head.end(), {0x21, 0xff, 11});
        for (const char c : std::string_view("NETSCAPE2.0"))
            head.push_back(static_cast<std::uint8_t>(c));
        head.insert(head.end(), {3, 1, 0, 0, 0});
        try {
            indices_.resize(static_cast<std::size_t>(width_));
            row_.resize(static_cast<std::size_t>(width_));
        } catch (const std::bad_alloc&) {
            reason = kOutOfMemoryReason;
            return false;
        }
        return Write(head);
    }

    bool AddFrame(const Bitmap& bitmap, int left, int top, std::string& reason) override {
        try {
            palette_.Build(bitmap, left, top, width_, height_);
        } catch (const std::bad_alloc&) {
            reason = kOutOfMemoryReason;
            return false;
        }
        // The frame's delay in hundredths, kept whole (disposal: leave it), no transparency.
        const long long delay = FrameStart(frames_ + 1, fps_, 100) - FrameStart(frames_, fps_, 100);
        std::vector<std::uint8_t> head = {0x21, 0xf9, 4, 0x04};
        PutWord(head, static_cast<int>(delay));
        head.insert(head.end(), {0xff, 0});
        // The image with the frame's own table, at the power of two GIF tables come in.
        const std::vector<Pixel32>& colors = palette_.Colors();
        int bits = 1;
        while ((1u << bits) < colors.size())
            ++bits;
        head.push_back(0x2c);
        PutWord(head, 0);
        PutWord(head, 0);
        PutWord(head, width_);
        PutWord(head, height_);
        head.push_back(static_cast<std::uint8_t>(0x80 | (bits - 1)));
        for (int i = 0; i < (1 << bits); ++i) {
            const Pixel32 c = i < static_cast<int>(colors.size()) ? colors[i] : 0;
            head.insert(head.end(),
                        {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                         static_cast<std::uint8_t>(c)});
        }
        if (!Write(head) || !lzw_.Start(bits))
            return false;
        for (int y = 0; y < height_; ++y) {
            ReadRow32(bitmap, left, top + y, width_, row_.data());
            for (int x = 0; x < width_; ++x)
                indices_[static_cast<std::size_t>(x)] = palette_.IndexOf(row_[x]);
            if (!lzw_.Put(indices_.data(), width_))
                return false;
        }
        if (!lzw_.Finish())
            return false;
        ++frames_;
        return true;
    }

    bool Finish(std::string&) override {
        static const std::uint8_t kTrailer = 0x3b;
        return out_.Append(&kTrailer, 1) && out_.Finish();
    }

  private:
    // A failure to write is the file's to explain (the reason stays empty).
    bool Write(const std::vector<std::uint8_t>& bytes) {
        return out_.Append(bytes.data(), bytes.size());
    }

    PieceWriter& out_;
    GifLzw lzw_;
    int width_;
    int height_;
    int fps_;
    GifPalette palette_;
    std::vector<std::uint8_t> indices_;
    std::vector<Pixel32> row_;
    long long frames_ = 0;
};

}  // namespace

std::unique_ptr<MovieEncoder> CreateGifMovieEncoder(PieceWriter& out, int width, int height,
                                                    int fps, std::string& reason) {
    if (width < 1 || height < 1 || width > kMaxGifSide || height > kMaxGifSide) {
        reason = "a GIF file holds frames of at most 65535 x 65535 pixels";
        return nullptr;
    }
    auto encoder = std::make_unique<OwnGifMovieEncoder>(out, width, height, fps);
    if (!encoder->Open(reason))
        return nullptr;
    return encoder;
}
