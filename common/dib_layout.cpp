#include "common/dib_layout.h"

#include <bit>
#include <cstdlib>

#include "common/little_endian.h"
#include "common/packed_dib.h"
#include "platform/gfx/bitmap.h"

namespace {

bool IsKnownBitCount(std::uint32_t bitCount) {
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
           bitCount == 32;
}

bool CompressionFits(std::uint32_t compression, std::uint32_t bitCount) {
    switch (compression) {
        case kBiRgb:
            return IsKnownBitCount(bitCount);
        case kBiRle8:
            return bitCount == 8;
        case kBiRle4:
            return bitCount == 4;
        case kBiBitfields:
            return bitCount == 16 || bitCount == 32;
        default:
            return false;
    }
}

// A mask is usable when it selects one unbroken group of bits inside the pixel.
bool IsUsableMask(std::uint32_t mask, int bitCount) {
    if (mask == 0 || (bitCount == 16 && (mask >> 16) != 0))
        return false;
    const std::uint32_t shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

}  // namespace

std::optional<DibLayout> ReadDibLayout(std::span<const std::uint8_t> dib) {
    const auto size = static_cast<std::int64_t>(dib.size());
    if (size < 4)
        return std::nullopt;
    const std::uint8_t* p = dib.data();
    const std::uint32_t headerSize = LoadLe32(p);

    DibLayout layout;
    std::int64_t width, height;
    std::uint32_t planes, bitCount;
    if (headerSize == kCoreHeaderSize) {
        if (size < kCoreHeaderSize)
            return std::nullopt;
        width = LoadLe16(p + kCoreWidthAt);
        height = LoadLe16(p + kCoreHeightAt);
        planes = LoadLe16(p + kCorePlanesAt);
        bitCount = LoadLe16(p + kCoreBitCountAt);
        layout.compression = kBiRgb;
        layout.colorEntrySize = 3;
    } else {
        if (headerSize < kInfoHeaderSize || headerSize > size)
            return std::nullopt;
        width = static_cast<std::int32_t>(LoadLe32(p + kInfoWidthAt));
        height = static_cast<std::int32_t>(LoadLe32(p + kInfoHeightAt));
        planes = LoadLe16(p + kInfoPlanesAt);
        bitCount = LoadLe16(p + kInfoBitCountAt);
        layout.compression = LoadLe32(p + kInfoCompressionAt);
        layout.colorEntrySize = 4;
    }

    // Sizes: in 64 bits, so that no product of header fields can overflow.
    const std::int64_t rows = std::llabs(height);
    if (width < 1 || rows < 1 || planes != 1 || width * rows > Bitmap::kMaxPixels)
        return std::nullopt;
    if (!CompressionFits(layout.compression, bitCount))
        return std::nullopt;
    const bool compressed = layout.compression == kBiRle8 || layout.compression == kBiRle4;
    if (height < 0 && compressed)
        return std::nullopt;

    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(rows);
    layout.topDown = height < 0;
    layout.bitCount = static_cast<int>(bitCount);
    layout.colorCount = DibColorCount(dib);
    layout.bitsAt = DibBits(dib);
    layout.colorTableAt = layout.bitsAt - layout.colorCount * layout.colorEntrySize;
    if (layout.bitsAt > size)
        return std::nullopt;

    if (layout.compression == kBiBitfields) {
        // After a 40-byte header the masks stand before the table, inside the block by the
        // check above; longer headers hold them at the same place within themselves. A header
        // that ends part way through them has none.
        if (headerSize != kInfoHeaderSize && headerSize < kInfoMasksAt + 12)
            return std::nullopt;
        for (int i = 0; i < 3; ++i) {
            layout.masks[i] = LoadLe32(p + kInfoMasksAt + 4 * i);
            if (!IsUsableMask(layout.masks[i], layout.bitCount))
                return std::nullopt;
        }
        if ((layout.masks[0] & layout.masks[1]) || (layout.masks[0] & layout.masks[2]) ||
            (layout.masks[1] & layout.masks[2]))
            return std::nullopt;
    }

    layout.stride = Bitmap::StrideFor(layout.width, layout.bitCount);
    const std::int64_t available = size - layout.bitsAt;
    if (compressed) {
        // The stream runs to the end of the block; the decoder stops at its end-of-bitmap mark.
        if (available < 1 ||
            width * rows > available * kRlePixelsPerStreamByte + kRlePixelAllowance)
            return std::nullopt;
        layout.bitsSize = available;
    } else {
        if (layout.stride * rows > available)
            return std::nullopt;
        layout.bitsSize = layout.stride * rows;
    }
    return layout;
}
