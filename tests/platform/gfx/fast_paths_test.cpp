// The 32-bit fast paths of the raster layer against plain per-pixel definitions, on inputs from
// a fixed pseudo-random sequence: the wide span loops and their short-span and memset cases,
// fills of whole rows, the sprites' whole-block AND and OR, the column tables and lane
// permutations of scaled copies, and the ellipse rows shared by mirrored pairs of rows.
//
// Sizes are chosen to cross the widths where the fast paths change their way of working: spans
// shorter and longer than 16 pixels (the wide loops), several vector widths plus a remainder,
// scaled copies wider than one 2048-column strip and reading up to the last source column.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/gfx/blit.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/ellipse_spans.h"
#include "platform/gfx/span_painter.h"

namespace {

// xorshift32: the same cases on every run.
class Sequence {
  public:
    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // lo <= value <= hi
    int Between(int lo, int hi) {
        return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hi - lo + 1));
    }
    Color AnyColor() { return Next() & 0xFFFFFF; }

  private:
    std::uint32_t state_ = 2463534242u;
};

std::unique_ptr<Bitmap> RandomBitmap(Sequence& seq, int w, int h) {
    auto b = Bitmap::Create(w, h, 32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->Row32(y)[x] = ToPixel32(seq.AnyColor());
    return b;
}

// The pixel p becomes when colour c replaces it or, in xor mode, is exclusive-or-ed into it:
// xor works on the colour, so the pixel stays opaque.
Pixel32 Painted(Pixel32 p, Color c, bool xorMode) {
    return ToPixel32(xorMode ? ColorOfPixel32(p) ^ c : c);
}

std::unique_ptr<Bitmap> Clone(const Bitmap& b) {
    auto copy = Bitmap::Create(b.Width(), b.Height(), 32);
    for (int y = 0; y < b.Height(); ++y)
        std::copy_n(b.Row32(y), b.Width(), copy->Row32(y));
    return copy;
}

// The first differing pixel, or "" when the two are alike.
std::string FirstDifference(const Bitmap& actual, const Bitmap& expected) {
    for (int y = 0; y < actual.Height(); ++y)
        for (int x = 0; x < actual.Width(); ++x)
            if (actual.Row32(y)[x] != expected.Row32(y)[x])
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
    return "";
}

std::uint32_t Combine(std::uint32_t d, std::uint32_t s, RasterOp op) {
    return op == RasterOp::Copy ? s : op == RasterOp::And ? (d & s) : (d | s);
}

// --- Spans and fills ---------------------------------------------------------------------------

TEST(FastPaths, SpansMatchPixelByPixelFilling) {
    Sequence seq;
    constexpr int kW = 300, kH = 4;
    auto actual = RandomBitmap(seq, kW, kH);
    auto expected = Clone(*actual);
    for (int n = 0; n < 400; ++n) {
        const MixMode mix = seq.Next() % 2 ? MixMode::Xor : MixMode::Copy;
        const std::uint32_t pick = seq.Next() % 4;  // white: a memset; black: opaque black
        const Color color = pick == 0 ? kWhite : pick == 1 ? kBlack : seq.AnyColor();
        const int y = seq.Between(-1, kH);
        const int length = n % 3 == 0 ? seq.Between(0, 17) : seq.Between(0, kW + 20);
        const int x0 = seq.Between(-10, kW);
        const int x1 = x0 + length - 1;
        SpanPainter(*actual, color, mix).Fill(y, x0, x1);
        if (y >= 0 && y < kH)
            for (int x = std::max(x0, 0); x <= std::min(x1, kW - 1); ++x)
                expected->Row32(y)[x] = Painted(expected->Row32(y)[x], color, mix == MixMode::Xor);
        ASSERT_EQ(FirstDifference(*actual, *expected), "")
            << "span " << x0 << ".." << x1 << " of row " << y;
    }
}

// Blocks that cover whole rows are filled as one run of rows; narrower ones row by row.
TEST(FastPaths, BlockFillsMatchPixelByPixelFilling) {
    Sequence seq;
    constexpr int kW = 37, kH = 11;
    auto bitmap = RandomBitmap(seq, kW, kH);
    auto expected = Clone(*bitmap);
    Dc dc(bitmap.get());
    for (int n = 0; n < 300; ++n) {
        // Whole rows; rows one column short at either end; anything.
        int x = seq.Between(-3, 0);
        int w = kW - x + seq.Between(0, 3);
        if (n % 3 == 1) {
            x = seq.Next() % 2 ? 1 : x;
            w = x == 1 ? kW : kW - 1 - x;
        } else if (n % 3 == 2) {
            x = seq.Between(-3, kW);
            w = seq.Between(0, kW);
        }
        const int y = seq.Between(-4, kH);
        const int h = seq.Between(0, kH + 4);
        const std::uint32_t pick = seq.Next() % 4;
        const Color color = pick == 0 ? kWhite : pick == 1 ? kBlack : seq.AnyColor();
        const int kind = seq.Between(0, 2);  // PatBlt copy, PatBlt xor, FillRect
        if (kind == 2) {
            dc.FillRect({x, y, x + w, y + h}, color);
        } else {
            dc.SelectBrush(SolidBrush(color));
            dc.PatBlt(x, y, w, h, kind == 1 ? Dc::PatternOp::Xor : Dc::PatternOp::Copy);
        }
        for (int r = std::max(y, 0); r < std::min(y + h, kH); ++r)
            for (int c = std::max(x, 0); c < std::min(x + w, kW); ++c)
                expected->Row32(r)[c] = Painted(expected->Row32(r)[c], color, kind == 1);
        ASSERT_EQ(FirstDifference(*bitmap, *expected), "")
            << "block " << x << "," << y << " " << w << "x" << h << " kind " << kind;
    }
}

// Runs of thousands of pixels (a cleared canvas, a long row) are stored another way than short
// ones; they too end exactly at the run's last pixel.
TEST(FastPaths, LongFillsMatchPixelByPixelFilling) {
    Sequence seq;
    for (int n = 0; n < 12; ++n) {
        const bool oneRow = n % 2 == 1;  // a span of one long row, else whole rows of a block
        const int w = oneRow ? seq.Between(5000, 5009) : seq.Between(60, 130);
        const int h = oneRow ? 2 : seq.Between(40, 80);
        auto bitmap = RandomBitmap(seq, w, h);
        auto expected = Clone(*bitmap);
        const std::uint32_t pick = seq.Next() % 3;
        const Color color = pick == 0 ? kWhite : pick == 1 ? kBlack : seq.AnyColor();
        const int top = seq.Between(0, 1);
        const int bottom = oneRow ? top + 1 : h - seq.Between(0, 1);
        const int left = oneRow ? seq.Between(0, 2) : 0;
        const int right = oneRow ? w - seq.Between(0, 3) : w;
        if (oneRow)
            SpanPainter(*bitmap, color, MixMode::Copy).Fill(top, left, right - 1);
        else
            Dc(bitmap.get()).FillRect({left, top, right, bottom}, color);
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                expected->Row32(y)[x] = ToPixel32(color);
        ASSERT_EQ(FirstDifference(*bitmap, *expected), "") << "case " << n;
    }
}

// --- Block transfers ---------------------------------------------------------------------------

// The one-pass masked sprite against its two transfers, at every clipping and, through an
// 8-bit target, on the path that runs the two transfers as such.
TEST(FastPaths, MaskedBlocksMatchTheMaskAndThePictureTransferredInTurn) {
    Sequence seq;
    for (int n = 0; n < 200; ++n) {
        const int w = seq.Between(1, 90), h = seq.Between(1, 6);
        auto picture = RandomBitmap(seq, w, h);
        auto mask = RandomBitmap(seq, w, h);
        const int bits = n % 10 == 0 ? 8 : 32;
        auto dst = Bitmap::Create(seq.Between(1, 100), seq.Between(1, 8), bits);
        if (bits == 32)
            dst = RandomBitmap(seq, dst->Width(), dst->Height());
        auto expected = Bitmap::Create(dst->Width(), dst->Height(), bits);
        BitBlt(*expected, 0, 0, dst->Width(), dst->Height(), *dst, 0, 0, RasterOp::Copy);
        const int dx = seq.Between(-5, dst->Width()), dy = seq.Between(-3, dst->Height());
        const int sx = seq.Between(-2, 3), sy = seq.Between(-1, 2);
        BitBlt(*expected, dx, dy, w, h, *mask, sx, sy, RasterOp::And);
        BitBlt(*expected, dx, dy, w, h, *picture, sx, sy, RasterOp::Or);
        MaskedBlt(*dst, dx, dy, w, h, *picture, *mask, sx, sy);
        for (int y = 0; y < dst->Height(); ++y)
            ASSERT_EQ(std::memcmp(dst->Scanline(y), expected->Scanline(y),
                                  static_cast<std::size_t>(dst->Width() * bits / 8)),
                      0)
                << "case " << n << " row " << y;
    }
}

TEST(FastPaths, AndAndOrBlocksMatchPixelByPixelCombining) {
    Sequence seq;
    for (int n = 0; n < 200; ++n) {
        const int w = seq.Between(1, 90), h = seq.Between(1, 6);
        auto dst = RandomBitmap(seq, seq.Between(1, 100), seq.Between(1, 8));
        auto src = RandomBitmap(seq, w, h);
        auto expected = Clone(*dst);
        const RasterOp op = seq.Next() % 2 ? RasterOp::And : RasterOp::Or;
        const int dx = seq.Between(-5, dst->Width()), dy = seq.Between(-3, dst->Height());
        BitBlt(*dst, dx, dy, w, h, *src, 0, 0, op);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (dx + x >= 0 && dx + x < dst->Width() && dy + y >= 0 && dy + y < dst->Height()) {
                    Pixel32& p = expected->Row32(dy + y)[dx + x];
                    p = Combine(p, src->Row32(y)[x], op);
                }
        ASSERT_EQ(FirstDifference(*dst, *expected), "") << "case " << n;
    }
}

// Block copies between two bitmaps, with rows short enough for the one-loop copy and long
// enough for the library's, from anywhere in the source.
TEST(FastPaths, CopiedBlocksMatchPixelByPixelCopying) {
    Sequence seq;
    for (int n = 0; n < 120; ++n) {
        const int w = n % 3 == 0 ? seq.Between(500, 530) : seq.Between(1, 90);
        const int h = seq.Between(1, 6);
        auto dst = RandomBitmap(seq, seq.Between(1, w + 20), seq.Between(1, 8));
        auto src = RandomBitmap(seq, w + 7, h + 2);
        auto expected = Clone(*dst);
        const int sx = seq.Between(0, 7), sy = seq.Between(0, 2);
        const int dx = seq.Between(-5, dst->Width()), dy = seq.Between(-3, dst->Height());
        BitBlt(*dst, dx, dy, w, h, *src, sx, sy, RasterOp::Copy);
        for (int y = 0; y < h && sy + y < src->Height(); ++y)
            for (int x = 0; x < w && sx + x < src->Width(); ++x)
                if (dx + x >= 0 && dx + x < dst->Width() && dy + y >= 0 && dy + y < dst->Height())
                    expected->Row32(dy + y)[dx + x] = src->Row32(sy + y)[sx + x];
        ASSERT_EQ(FirstDifference(*dst, *expected), "") << "case " << n;
    }
}

// Within one bitmap, blocks wide enough for vector steps, shifted by a few pixels either way.
TEST(FastPaths, OverlappingAndAndOrBehaveAsIfTheSourceWereReadFirst) {
    Sequence seq;
    for (RasterOp op : {RasterOp::And, RasterOp::Or})
        for (int w : {40, 67, 130})
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    auto actual = RandomBitmap(seq, w + 8, 9);
                    auto untouched = Clone(*actual);
                    auto expected = Clone(*actual);
                    BitBlt(*expected, 4 + dx, 3 + dy, w, 4, *untouched, 4, 3, op);
                    BitBlt(*actual, 4 + dx, 3 + dy, w, 4, *actual, 4, 3, op);
                    ASSERT_EQ(FirstDifference(*actual, *expected), "")
                        << "width " << w << " shift " << dx << "," << dy;
                }
}

// --- Scaled copies -----------------------------------------------------------------------------

// Destination pixel i of a block takes source pixel floor((2i + 1) * srcSize / (2 * dstSize)),
// on both axes; pixels outside either bitmap take no part.
void NaiveStretch(Bitmap& dst, int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy,
                  int sw, int sh, RasterOp op) {
    for (int k = 0; k < dh; ++k)
        for (int i = 0; i < dw; ++i) {
            const std::int64_t u = sx + (2 * std::int64_t{i} + 1) * sw / (2 * std::int64_t{dw});
            const std::int64_t v = sy + (2 * std::int64_t{k} + 1) * sh / (2 * std::int64_t{dh});
            const int x = dx + i, y = dy + k;
            if (x < 0 || x >= dst.Width() || y < 0 || y >= dst.Height() || u < 0 ||
                u >= src.Width() || v < 0 || v >= src.Height())
                continue;
            Pixel32& p = dst.Row32(y)[x];
            p = Combine(p, src.Row32(static_cast<int>(v))[u], op);
        }
}

struct StretchCase {
    int srcW, srcH, dstW, dstH;
};

TEST(FastPaths, ScaledCopiesMatchTheSamplingRule) {
    // Enlargements (every group of eight columns within eight source pixels), reductions, and
    // copies wider than one strip of the column table.
    const StretchCase kCases[] = {{8, 3, 15, 5},      {13, 2, 13 * 3 + 1, 4}, {64, 2, 200, 3},
                                  {9, 4, 8, 3},       {30, 3, 20, 2},         {50, 2, 7, 3},
                                  {1, 1, 33, 2},      {1000, 2, 2999, 3},     {3000, 2, 4500, 2},
                                  {2100, 1, 2300, 2}, {2500, 3, 1200, 2}};
    Sequence seq;
    for (const StretchCase& c : kCases)
        for (RasterOp op : {RasterOp::Copy, RasterOp::And, RasterOp::Or})
            for (int n = 0; n < 4; ++n) {
                auto src = RandomBitmap(seq, c.srcW + 2, c.srcH + 1);
                auto actual = RandomBitmap(seq, c.dstW + 3, c.dstH + 2);
                auto expected = Clone(*actual);
                // The source block reaches the last column of its bitmap in the first case, lies
                // partly outside it in the second; the destination is shifted likewise.
                const int sx = n == 0 ? 2 : seq.Between(-2, 2);
                const int dx = n == 0 ? 0 : seq.Between(-4, 4);
                const int dy = seq.Between(-1, 2);
                StretchBlt(*actual, dx, dy, c.dstW, c.dstH, *src, sx, 1, c.srcW, c.srcH, op);
                NaiveStretch(*expected, dx, dy, c.dstW, c.dstH, *src, sx, 1, c.srcW, c.srcH, op);
                ASSERT_EQ(FirstDifference(*actual, *expected), "")
                    << c.srcW << "x" << c.srcH << " -> " << c.dstW << "x" << c.dstH << " at " << dx
                    << "," << dy << " from " << sx;
            }
}

// --- Ellipses and pies -------------------------------------------------------------------------

// The row extent with the library's rounding functions, as the rule is written.
TEST(FastPaths, EllipseRowsRoundAsCeilAndFloor) {
    Sequence seq;
    for (int n = 0; n < 2000; ++n) {
        const std::int64_t left = seq.Between(-300, 300), top = seq.Between(-300, 300);
        const std::int64_t right = left + seq.Between(1, 400), bottom = top + seq.Between(1, 400);
        const EllipseSpans e(left, top, right, bottom);
        for (std::int64_t y = top; y < bottom; ++y) {
            const double q =
                static_cast<double>(2 * y + 1 - (top + bottom)) / static_cast<double>(bottom - top);
            const double half = static_cast<double>(right - left) * std::sqrt(1.0 - q * q);
            const double base = static_cast<double>(left + right - 1);
            const auto l = static_cast<std::int64_t>(std::ceil((base - half) / 2.0));
            const auto r = static_cast<std::int64_t>(std::floor((base + half) / 2.0));
            Span span;
            ASSERT_EQ(e.Row(y, span), l <= r);
            if (l <= r) {
                ASSERT_EQ(span.left, l) << "row " << y;
                ASSERT_EQ(span.right, r) << "row " << y;
            }
        }
    }
}

// Each row of the figure from the span classes, one row after the other, pixel by pixel: the
// part within the inner ellipse (the box shrunk by the pen width) takes the brush, the rest the
// pen, within the wedge's pieces of the row.
void NaiveFigure(Bitmap& b, const DcState& s, int left, int top, int right, int bottom,
                 const Wedge* wedge) {
    const int pw = s.pen.style == PenStyle::Solid ? std::max(s.pen.width, 1) : 0;
    const EllipseSpans outer(left, top, right, bottom);
    const EllipseSpans inner(left + pw, top + pw, std::max(left + pw, right - pw),
                             std::max(top + pw, bottom - pw));
    auto paint = [&](int y, std::int64_t x, Color c) {
        Pixel32& p = b.Row32(y)[x];
        p = Painted(p, c, s.mixMode == MixMode::Xor);
    };
    for (int y = std::max(top, 0); y < std::min(bottom, b.Height()); ++y) {
        Span row;
        if (!outer.Row(y, row))
            continue;
        row.left = std::max<std::int64_t>(row.left, 0);
        row.right = std::min<std::int64_t>(row.right, b.Width() - 1);
        Span pieces[Wedge::kMaxRowSpans] = {row};
        const int count = wedge ? wedge->RowSpans(y, row, pieces) : (row.left <= row.right);
        Span in{0, -1};
        const bool hasInner = inner.Row(y, in);
        for (int i = 0; i < count; ++i)
            for (std::int64_t x = pieces[i].left; x <= pieces[i].right; ++x) {
                if (hasInner && x >= in.left && x <= in.right) {
                    if (s.brush.style == BrushStyle::Solid)
                        paint(y, x, s.brush.color);
                } else if (pw > 0) {
                    paint(y, x, s.pen.color);
                }
            }
    }
}

// Boxes of odd and even heights, some reaching beyond the top or the bottom of the bitmap so
// that only one row of a mirrored pair is inside.
TEST(FastPaths, EllipsesAndPiesMatchTheirRowsDrawnOneByOne) {
    Sequence seq;
    constexpr int kW = 60, kH = 40;
    for (int n = 0; n < 300; ++n) {
        auto actual = RandomBitmap(seq, kW, kH);
        auto expected = Clone(*actual);
        Dc dc(actual.get());
        dc.SelectBrush(seq.Next() % 5 ? SolidBrush(seq.AnyColor()) : kNullBrush);
        dc.SelectPen(seq.Next() % 2 ? SolidPen(seq.Between(1, 3), seq.AnyColor()) : kNullPen);
        dc.SetMixMode(seq.Next() % 2 ? MixMode::Xor : MixMode::Copy);
        const int left = seq.Between(-20, 50), top = seq.Between(-30, 35);
        const int right = left + seq.Between(1, 70), bottom = top + seq.Between(1, 70);
        const bool pie = n % 2 == 1;
        const int sx = seq.Between(-10, 70), sy = seq.Between(-10, 50);
        const int ex = seq.Between(-10, 70), ey = seq.Between(-10, 50);
        const Wedge wedge(left + right, top + bottom, sx, sy, ex, ey);
        if (pie)
            dc.Pie(left, top, right, bottom, sx, sy, ex, ey);
        else
            dc.Ellipse(left, top, right, bottom);
        NaiveFigure(*expected, dc.SaveState(), left, top, right, bottom, pie ? &wedge : nullptr);
        ASSERT_EQ(FirstDifference(*actual, *expected), "")
            << (pie ? "pie " : "ellipse ") << left << "," << top << " - " << right << "," << bottom;
    }
}

}  // namespace

namespace {

// Whether a picture is one colour, at every place the one different pixel can be: the first,
// the last, inside a vector step and in the padding-free last row, and in an 8-bit picture.
TEST(FastPaths, AUniformPictureIsToldFromOneWithASingleOtherPixel) {
    const std::unique_ptr<Bitmap> picture = Bitmap::Create(37, 5, 32);
    Dc dc(picture.get());
    const Color grey = MakeColor(90, 90, 91);
    dc.FillRect({0, 0, 37, 5}, grey);
    Color found = kBlack;
    ASSERT_TRUE(picture->IsUniform(found));
    EXPECT_EQ(found, grey);
    for (const auto& [x, y] : {std::pair{0, 0}, {36, 4}, {17, 2}, {8, 4}, {36, 0}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        dc.SetPixel(x, y, MakeColor(90, 90, 90));
        EXPECT_FALSE(picture->IsUniform(found));
        dc.SetPixel(x, y, grey);
        EXPECT_TRUE(picture->IsUniform(found));
    }

    const std::unique_ptr<Bitmap> indexed = Bitmap::Create(9, 3, 8);
    indexed->Palette()[0] = grey;
    indexed->Palette()[1] = grey;  // another index of the same colour is the same colour
    ASSERT_TRUE(indexed->IsUniform(found));
    indexed->Scanline(2)[8] = 1;
    EXPECT_TRUE(indexed->IsUniform(found));
    indexed->Palette()[1] = kWhite;
    EXPECT_FALSE(indexed->IsUniform(found));
    EXPECT_FALSE(Bitmap::Create(0, 4, 32)->IsUniform(found));
}

}  // namespace

namespace {

// A two-colour layer copied back gives what the general block copy gives, also on a tie of its
// two colours and for an area that ends inside a vector step.
TEST(FastPaths, ATwoColourLayerCopiesAsTheBlockCopyDoes) {
    const std::unique_ptr<Bitmap> layer = Bitmap::Create(45, 7, 8);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 45; ++x)
            layer->Scanline(y)[x] = static_cast<std::uint8_t>((x * 3 + y) % 5 == 0);
    for (const Color background : {MakeColor(10, 20, 30), kWhite}) {
        layer->Palette()[0] = background;
        layer->Palette()[1] = kWhite;
        const std::unique_ptr<Bitmap> fast = Bitmap::Create(50, 9, 32);
        const std::unique_ptr<Bitmap> general = Bitmap::Create(50, 9, 32);
        const PixelRect area{3, 1, 40, 6};
        TwoColourBlt(*fast, *layer, area);
        BitBlt(*general, area.left, area.top, area.Width(), area.Height(), *layer, area.left,
               area.top, RasterOp::Copy);
        for (int y = 0; y < 9; ++y)
            EXPECT_EQ(std::memcmp(fast->Row32(y), general->Row32(y), 50 * sizeof(Pixel32)), 0)
                << "row " << y;
    }
}

}  // namespace
