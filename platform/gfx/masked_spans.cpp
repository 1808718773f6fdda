/*
 * Scans a picture and its mask once for the run of pixels on each row that can change a
 * destination, then draws through those runs. The same scan builds a copy with transparent pixels
 * set to zero, which is kept only if every other pixel fully replaces what lies under it. Drawing
 * clips the picture to the destination and passes on either that copy or the picture and mask
 * together.
 */
#include "platform/gfx/masked_spans.h"

#include <algorithm>
#include <cstdint>

#include "platform/gfx/blit.h"
#include "platform/gfx/blit_rows.h"

namespace {

bool Transparent(Pixel32 picture, Pixel32 mask) {
    // The picture's top byte is ignored: 0xFF000000 under a full mask only sets bits that a
    // display-format pixel already has.
    return mask == 0xFFFFFFFFu && (picture & kPixel32ColorBits) == 0;
}

// The result is the picture pixel itself, and the keyed form can tell it from a transparent one.
bool Hiding(Pixel32 picture, Pixel32 mask) {
    // When the picture has every bit the mask lets through, (dst & mask) | picture equals picture
    // for any dst. The top byte keeps an opaque black pixel from reading as the zero key.
    return (mask & ~picture) == 0 && (picture & kPixel32Opaque) != 0;
}

}  // namespace

void MaskedSpans::Clear() {
    rows_.clear();
    keyed_.clear();
    bounds_ = {};
    width_ = 0;
    picture_ = nullptr;
    mask_ = nullptr;
}

void MaskedSpans::Measure(const Bitmap& picture, const Bitmap& mask) {
    // Clearing first means that a rejected pair leaves null pointers behind, so MeasuredFrom fails
    // and drawing falls back to MaskedBlt.
    Clear();
    if (picture.BitCount() != 32 || mask.BitCount() != 32 || picture.Width() != mask.Width() ||
        picture.Height() != mask.Height())
        return;
    const int w = picture.Width();
    const int h = picture.Height();
    rows_.resize(static_cast<std::size_t>(h));
    keyed_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    bool keyed = true;
    // Starts inside out so that the first non-transparent row sets all four sides; it stays empty
    // if there is none.
    PixelRect bounds{w, h, 0, 0};
    for (int y = 0; y < h; ++y) {
        const Pixel32* p = picture.Row32(y);
        const Pixel32* m = mask.Row32(y);
        Pixel32* k = keyed_.data() + static_cast<std::size_t>(y) * w;
        int left = w;
        int right = 0;
        for (int x = 0; x < w; ++x) {
            if (Transparent(p[x], m[x])) {
                k[x] = 0;
                continue;
            }
            left = std::min(left, x);
            right = x + 1;
            k[x] = p[x];
            keyed = keyed && Hiding(p[x], m[x]);
        }
        MaskedRow& row = rows_[static_cast<std::size_t>(y)];
        // A wholly transparent row keeps the 0, 0 run it was created with and does not widen the
        // bounds.
        if (left < right) {
            row = {left, right};
            bounds = {std::min(bounds.left, left), std::min(bounds.top, y),
                      std::max(bounds.right, right), y + 1};
        }
    }
    bounds_ = bounds.IsEmpty() ? PixelRect{} : bounds;
    if (!keyed)
        keyed_.clear();
    width_ = w;
    // Only the addresses are kept, to recognise the same two objects later.
    picture_ = &picture;
    mask_ = &mask;
}

void MaskedSpanBlt(Bitmap& dst, int x, int y, const Bitmap& picture, const Bitmap& mask,
                   const MaskedSpans& spans) {
    if (!spans.MeasuredFrom(picture, mask) || dst.BitCount() != 32 || &dst == &picture ||
        &dst == &mask) {
        MaskedBlt(dst, x, y, picture.Width(), picture.Height(), picture, mask, 0, 0);
        return;
    }
    // The block MaskedBlt would clip, in the picture's coordinates.
    const std::int64_t left = ClampCoordinate(x);
    const std::int64_t top = ClampCoordinate(y);
    const std::int64_t width = ClampCoordinate(picture.Width());
    const std::int64_t height = ClampCoordinate(picture.Height());
    const std::int64_t firstRow = std::max<std::int64_t>(0, -top);
    const std::int64_t lastRow = std::min<std::int64_t>(height, dst.Height() - top);
    // A picture 10 wide at x = -3 on a destination 5 wide gives columns 3 up to but not including
    // 8.
    const std::int64_t firstColumn = std::max<std::int64_t>(0, -left);
    const std::int64_t lastColumn = std::min<std::int64_t>(width, dst.Width() - left);
    // Past this check the first row lies inside both bitmaps, so the row pointers below can be
    // formed.
    if (firstRow >= lastRow || firstColumn >= lastColumn)
        return;
    const int row = static_cast<int>(firstRow);
    const int count = static_cast<int>(lastRow - firstRow);
    Pixel32* dstRow = dst.Row32(static_cast<int>(top + firstRow));
    if (!spans.Keyed().empty()) {
        blit_detail::KeyedSpanRows(
            dstRow, dst.Stride() / 4, left,
            spans.Keyed().data() + static_cast<std::size_t>(row) * spans.Width(), spans.Width(),
            &spans.Row(row), count, static_cast<int>(firstColumn), static_cast<int>(lastColumn));
        return;
    }
    blit_detail::MaskedSpanRows(dstRow, dst.Stride() / 4, left, picture.Row32(row), mask.Row32(row),
                                picture.Stride() / 4, &spans.Row(row), count,
                                static_cast<int>(firstColumn), static_cast<int>(lastColumn));
}
