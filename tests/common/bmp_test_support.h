#pragma once

// Helpers shared by the BMP tests: byte builders, files that fail or record on demand, and
// picture comparison.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/little_endian.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/pixel_format.h"
#include "platform/sys/file.h"

namespace bmp_test {

using ByteString = std::vector<std::uint8_t>;

// Bytes from hex digits; spaces, line breaks and '|' separate nothing and are skipped.
inline ByteString Hex(std::string_view text) {
    ByteString out;
    int high = -1;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            continue;
        const int v =
            std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<std::uint8_t>(high << 4 | v));
            high = -1;
        }
    }
    return out;
}

// Little-endian byte builder.
class Bytes {
  public:
    Bytes& U8(std::uint32_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    Bytes& U16(std::uint32_t v) {
        U8(v);
        return U8(v >> 8);
    }
    Bytes& U32(std::uint32_t v) {
        U16(v);
        return U16(v >> 16);
    }
    Bytes& I32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }
    Bytes& Raw(const ByteString& b) {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    Bytes& Raw(std::initializer_list<std::uint8_t> b) {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    Bytes& Zeros(std::size_t n) {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
    // A colour-table entry: blue, green, red, 0.
    Bytes& Quad(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return Raw({b, g, r, 0}); }

    ByteString bytes;
};

struct InfoHeader {
    std::uint32_t size = 40;
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t masks[3] = {0, 0, 0};  // written inside headers of 52 bytes and more
};

// The header's bytes, `size` long (the masks at 40 when it has room for them).
inline ByteString InfoHeaderBytes(const InfoHeader& h) {
    Bytes b;
    b.U32(h.size).I32(h.width).I32(h.height).U16(h.planes).U16(h.bitCount);
    b.U32(h.compression).U32(h.sizeImage).U32(0).U32(0).U32(h.clrUsed).U32(0);
    if (h.size >= 52)
        b.U32(h.masks[0]).U32(h.masks[1]).U32(h.masks[2]);
    if (b.bytes.size() < h.size)
        b.Zeros(h.size - b.bytes.size());
    b.bytes.resize(h.size);
    return b.bytes;
}

// A BMP file: the 14-byte file header before the packed DIB.
inline ByteString BmpFile(const ByteString& dib, std::uint32_t offBits = 0) {
    Bytes b;
    b.Raw({'B', 'M'}).U32(static_cast<std::uint32_t>(dib.size() + 14)).U32(0).U32(offBits);
    return b.Raw(dib).bytes;
}

// A file that passes everything to a memory file and can record piece sizes, refuse reads or
// writes after some bytes, and claim another length.
class ScriptedFile final : public File {
  public:
    explicit ScriptedFile(ByteString bytes = {}) : inner_(std::move(bytes)) {}

    std::size_t Read(void* buffer, std::size_t count) override {
        readPieces.push_back(count);
        if (readLimit >= 0 && inner_.Position() + static_cast<std::int64_t>(count) > readLimit) {
            const auto allowed = std::max<std::int64_t>(readLimit - inner_.Position(), 0);
            return inner_.Read(buffer, static_cast<std::size_t>(allowed));
        }
        return inner_.Read(buffer, count);
    }
    bool Write(const void* buffer, std::size_t count) override {
        writePieces.push_back(count);
        if (writeLimit >= 0 && inner_.Length() + static_cast<std::int64_t>(count) > writeLimit)
            return false;
        return inner_.Write(buffer, count);
    }
    bool Seek(std::int64_t offset, SeekOrigin origin) override {
        if (claimedLength >= 0 && origin == SeekOrigin::End) {
            claimedEnd_ = true;
            return true;
        }
        claimedEnd_ = false;
        return inner_.Seek(offset, origin);
    }
    std::int64_t Position() const override {
        return claimedEnd_ ? claimedLength : inner_.Position();
    }
    std::int64_t Length() override { return claimedLength >= 0 ? claimedLength : inner_.Length(); }

    const ByteString& Contents() const { return inner_.Bytes(); }

    std::vector<std::size_t> readPieces;
    std::vector<std::size_t> writePieces;
    std::int64_t readLimit = -1;      // bytes readable from the start; -1: all
    std::int64_t writeLimit = -1;     // bytes the file takes; -1: any
    std::int64_t claimedLength = -1;  // length the file claims at its end; -1: the real one

  private:
    MemoryFile inner_;
    bool claimedEnd_ = false;
};

// Every pixel's colour, top row first.
inline std::vector<Color> Colors(const Bitmap& bitmap) {
    std::vector<Color> out;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            out.push_back(bitmap.PixelColor(x, y));
    return out;
}

// A bitmap of any depth with a palette of distinct colours and pixels from pixel(x, y): a raw
// value in the bitmap's own format, for 24 and 32 bits a colour.
template <typename PixelFn>
std::unique_ptr<Bitmap> MakeBitmap(int width, int height, int bitCount, PixelFn pixel) {
    auto bitmap = Bitmap::Create(width, height, bitCount);
    auto palette = bitmap->Palette();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int v = static_cast<int>(i);
        palette[i] = MakeColor(v * 37 + 11, 255 - v, v * 91 + 3);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixel_format::WriteRaw(bitmap->Scanline(y), x, bitCount,
                                   bitCount == 32 ? ToPixel32(static_cast<Color>(pixel(x, y)))
                                                  : static_cast<std::uint32_t>(pixel(x, y)));
    return bitmap;
}

}  // namespace bmp_test
