/*
 * Allocates packed DIB blocks and works out from the header fields where the colour table ends and
 * the pixel rows begin. DibBits builds on DibColorCount, and both read through bounds-checked
 * field helpers.
 */
#include "common/packed_dib.h"

#include <new>
#include <stdexcept>

#include "common/little_endian.h"

std::unique_ptr<PackedDib> PackedDib::Allocate(std::size_t size) {
    std::unique_ptr<PackedDib> dib(new (std::nothrow) PackedDib);
    if (!dib)
        return nullptr;
    // The nothrow new covers only the object itself; the vector still throws, with length_error
    // for a size beyond its maximum.
    try {
        dib->bytes_.assign(size, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const std::length_error&) {
        return nullptr;
    }
    return dib;
}

namespace {

// Fields beyond the end of the block read as 0, so a short block gives small answers instead
// of a read past its end.
std::uint32_t Field16(std::span<const std::uint8_t> dib, std::size_t at) {
    return at + 2 <= dib.size() ? LoadLe16(dib.data() + at) : 0;
}
std::uint32_t Field32(std::span<const std::uint8_t> dib, std::size_t at) {
    return at + 4 <= dib.size() ? LoadLe32(dib.data() + at) : 0;
}

std::int64_t ColorsForBitCount(std::uint32_t bitCount) {
    switch (bitCount) {
        case 1:
            return 2;
        case 4:
            return 16;
        case 8:
            return 256;
        default:
            return 0;
    }
}

}  // namespace

std::int64_t DibColorCount(std::span<const std::uint8_t> dib) {
    if (Field32(dib, 0) == kCoreHeaderSize)
        return ColorsForBitCount(Field16(dib, kCoreBitCountAt));
    // A nonzero count wins over the bit count, even for depths that need no table.
    if (const std::uint32_t used = Field32(dib, kInfoClrUsedAt); used != 0)
        return used;
    return ColorsForBitCount(Field16(dib, kInfoBitCountAt));
}

std::int64_t DibBits(std::span<const std::uint8_t> dib) {
    const std::uint32_t headerSize = Field32(dib, 0);
    if (headerSize == kCoreHeaderSize)
        return headerSize + DibColorCount(dib) * 3;
    const std::int64_t masks =
        headerSize == kInfoHeaderSize && Field32(dib, kInfoCompressionAt) == kBiBitfields ? 12 : 0;
    // An 8-bit picture with a 40-byte header and no colours-used value starts at 40 + 256 * 4 =
    // 1064. The 64-bit type keeps a huge colour count from wrapping.
    return std::int64_t{headerSize} + masks + DibColorCount(dib) * 4;
}
