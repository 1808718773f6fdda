#include "common/dib_conversion.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "common/bitmap_file.h"
#include "common/dib_rle.h"
#include "common/little_endian.h"
#include "common/piece_writer.h"

namespace {

// Colour-table entries written for a bit count; the header and table take 40 + 4 x entries
// bytes (48, 104, 1064 or 40).
int TableEntries(int bitCount) {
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

void WriteHeader(std::uint8_t* header, const Bitmap& bitmap, std::uint32_t compression,
                 std::uint32_t sizeImage) {
    StoreLe32(header, kInfoHeaderSize);
    StoreLe32(header + kInfoWidthAt, static_cast<std::uint32_t>(bitmap.Width()));
    StoreLe32(header + kInfoHeightAt, static_cast<std::uint32_t>(bitmap.Height()));  // bottom-up
    StoreLe16(header + kInfoPlanesAt, 1);
    StoreLe16(header + kInfoBitCountAt, static_cast<std::uint32_t>(bitmap.BitCount()));
    StoreLe32(header + kInfoCompressionAt, compression);
    StoreLe32(header + kInfoSizeImageAt, sizeImage);
    // Resolution, colours used and colours important stay 0 (zero-filled block).
}

void WriteColorTable(std::uint8_t* table, const Bitmap& bitmap, int entries) {
    const std::span<const Color> palette = bitmap.Palette();
    for (int i = 0; i < entries; ++i, table += 4) {
        const Color c = i < static_cast<int>(palette.size()) ? palette[i] : kBlack;
        table[0] = static_cast<std::uint8_t>(ColorBlue(c));
        table[1] = static_cast<std::uint8_t>(ColorGreen(c));
        table[2] = static_cast<std::uint8_t>(ColorRed(c));
        table[3] = 0;
    }
}

// One uncompressed row, picture row y. The bitmap's own row layout is the DIB's at every depth;
// at 32 bits the fourth byte of each pixel, 0xff in memory, is written as 0. The row's padding
// is left as it is (zero in a zero-filled block).
void WriteRow(std::uint8_t* bits, const Bitmap& bitmap, int y) {
    const int width = bitmap.Width();
    if (bitmap.BitCount() != 32) {
        const auto used =
            static_cast<std::size_t>((std::int64_t{width} * bitmap.BitCount() + 7) / 8);
        std::memcpy(bits, bitmap.Scanline(y), used);
        return;
    }
    const Pixel32* src = bitmap.Row32(y);
    for (int x = 0; x < width; ++x)
        StoreLe32(bits + 4 * x, src[x] & kPixel32ColorBits);
}

// Uncompressed rows, bottom row first.
void WriteRows(std::uint8_t* bits, const Bitmap& bitmap, std::int64_t stride) {
    const int height = bitmap.Height();
    for (int row = 0; row < height; ++row, bits += stride)
        WriteRow(bits, bitmap, height - 1 - row);
}

std::uint32_t CompressionFor(int bitCount, bool compress) {
    if (compress && bitCount == 8)
        return kBiRle8;
    if (compress && bitCount == 4)
        return kBiRle4;
    return kBiRgb;
}

std::uint32_t Clamp32(std::int64_t v) {
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, UINT32_MAX));
}

}  // namespace

std::unique_ptr<PackedDib> BitmapToDIB(const Bitmap& bitmap, bool compress) {
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0)
        return nullptr;
    const int bitCount = bitmap.BitCount();
    const int entries = TableEntries(bitCount);
    const std::size_t tableBytes = kInfoHeaderSize + 4 * static_cast<std::size_t>(entries);
    const std::uint32_t compression = CompressionFor(bitCount, compress);

    try {
        std::vector<std::uint8_t> stream;
        const std::int64_t stride = Bitmap::StrideFor(bitmap.Width(), bitCount);
        std::int64_t sizeImage = stride * bitmap.Height();
        if (compression != kBiRgb) {
            stream = EncodeRle(bitmap);
            sizeImage = static_cast<std::int64_t>(stream.size());
        }
        // A bitmap holds at most Bitmap::kMaxPixels pixels, so its rows and streams stay far
        // below 4 GiB and fit the 32-bit size field.
        std::unique_ptr<PackedDib> dib =
            PackedDib::Allocate(tableBytes + static_cast<std::size_t>(sizeImage));
        if (!dib)
            return nullptr;
        std::uint8_t* block = dib->Data();
        WriteHeader(block, bitmap, compression, static_cast<std::uint32_t>(sizeImage));
        WriteColorTable(block + kInfoHeaderSize, bitmap, entries);
        if (compression != kBiRgb)
            std::copy(stream.begin(), stream.end(), block + tableBytes);
        else
            WriteRows(block + tableBytes, bitmap, stride);
        return dib;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

StreamResult StreamBitmapFile(const Bitmap& bitmap, PieceWriter& out) {
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0)
        return StreamResult::kNoPicture;
    const int bitCount = bitmap.BitCount();
    const int entries = TableEntries(bitCount);
    const std::size_t tableBytes = kInfoHeaderSize + 4 * static_cast<std::size_t>(entries);
    const std::uint32_t compression = CompressionFor(bitCount, true);
    const int height = bitmap.Height();
    const std::int64_t stride = Bitmap::StrideFor(bitmap.Width(), bitCount);

    try {
        std::vector<std::uint8_t> pixels;   // RLE: one row's pixel values
        std::vector<std::uint8_t> encoded;  // one row as it goes into the file
        std::int64_t sizeImage = stride * height;
        if (compression != kBiRgb) {
            // The header comes first and states the stream's length: a first pass counts it.
            sizeImage = 0;
            for (int row = 0; row < height; ++row) {
                encoded.clear();
                EncodeRleRow(bitmap, row, pixels, encoded);
                sizeImage += static_cast<std::int64_t>(encoded.size());
            }
        } else {
            encoded.assign(static_cast<std::size_t>(stride), 0);
        }

        std::uint8_t head[kBitmapFileHeaderSize + kInfoHeaderSize + 4 * 256] = {'B', 'M'};
        StoreLe32(head + 2, Clamp32(static_cast<std::int64_t>(tableBytes) + sizeImage +
                                    static_cast<std::int64_t>(kBitmapFileHeaderSize)));
        StoreLe32(head + 10, static_cast<std::uint32_t>(kBitmapFileHeaderSize + tableBytes));
        std::uint8_t* dib = head + kBitmapFileHeaderSize;
        WriteHeader(dib, bitmap, compression, static_cast<std::uint32_t>(sizeImage));
        WriteColorTable(dib + kInfoHeaderSize, bitmap, entries);
        out.Append(head, kBitmapFileHeaderSize + tableBytes);

        for (int row = 0; row < height && !out.Failed(); ++row) {
            if (compression != kBiRgb) {
                encoded.clear();
                EncodeRleRow(bitmap, row, pixels, encoded);
            } else {
                WriteRow(encoded.data(), bitmap, height - 1 - row);
            }
            out.Append(encoded.data(), encoded.size());
        }
    } catch (const std::bad_alloc&) {
        return StreamResult::kNoPicture;
    }
    return out.Finish() ? StreamResult::kWritten : StreamResult::kWriteFailed;
}
