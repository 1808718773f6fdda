#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// A packed DIB: one block holding, back to back and with no file header, a bitmap header, its
// colour table and the pixel rows. It is the body of a BMP file, byte for byte.
//
// The header's first 32-bit word is its own size. 12 means the core header (16-bit width,
// height, planes and bit count; colour entries of 3 bytes blue, green, red); any other size is
// read as the 40-byte info header or a longer one with the same fields in the same places
// (colour entries of 4 bytes blue, green, red, unused). All words are little-endian.
//
// The block size is the size of the whole block, which may exceed what the header uses; the
// surplus travels with it into a file.
class PackedDib {
  public:
    // A zero-filled block, or nullptr when the memory cannot be had.
    static std::unique_ptr<PackedDib> Allocate(std::size_t size);

    std::size_t Size() const { return bytes_.size(); }
    std::uint8_t* Data() { return bytes_.data(); }
    const std::uint8_t* Data() const { return bytes_.data(); }
    std::span<std::uint8_t> Bytes() { return bytes_; }
    std::span<const std::uint8_t> Bytes() const { return bytes_; }

  private:
    PackedDib() = default;
    std::vector<std::uint8_t> bytes_;
};

// Header sizes and byte offsets of the fields.
inline constexpr std::uint32_t kCoreHeaderSize = 12;
inline constexpr std::uint32_t kInfoHeaderSize = 40;

inline constexpr std::size_t kCoreWidthAt = 4;  // 16 bits each
inline constexpr std::size_t kCoreHeightAt = 6;
inline constexpr std::size_t kCorePlanesAt = 8;
inline constexpr std::size_t kCoreBitCountAt = 10;

inline constexpr std::size_t kInfoWidthAt = 4;      // signed 32 bits
inline constexpr std::size_t kInfoHeightAt = 8;     // signed 32 bits; negative: rows top-down
inline constexpr std::size_t kInfoPlanesAt = 12;    // 16 bits
inline constexpr std::size_t kInfoBitCountAt = 14;  // 16 bits
inline constexpr std::size_t kInfoCompressionAt = 16;
inline constexpr std::size_t kInfoSizeImageAt = 20;
inline constexpr std::size_t kInfoClrUsedAt = 32;
inline constexpr std::size_t kInfoMasksAt = 40;  // red, green, blue masks in headers of 52 bytes up

// Compression codes.
inline constexpr std::uint32_t kBiRgb = 0;
inline constexpr std::uint32_t kBiRle8 = 1;
inline constexpr std::uint32_t kBiRle4 = 2;
inline constexpr std::uint32_t kBiBitfields = 3;

// The number of colour-table entries the header announces. Core header: by its bit count,
// 1 -> 2, 4 -> 16, 8 -> 256, else 0. Other headers: the colours-used field when it is not 0,
// else by the bit count likewise. A field that lies beyond the block reads as 0.
std::int64_t DibColorCount(std::span<const std::uint8_t> dib);
inline std::int64_t DibColorCount(const PackedDib& dib) {
    return DibColorCount(dib.Bytes());
}

// The offset of the first pixel row from the start of the block: the rows follow the colour
// table directly. An info header of exactly 40 bytes with bit-field compression is followed by
// the three colour masks, and the rows come after them. The offset may lie beyond the block;
// readers check.
std::int64_t DibBits(std::span<const std::uint8_t> dib);
inline std::int64_t DibBits(const PackedDib& dib) {
    return DibBits(dib.Bytes());
}
