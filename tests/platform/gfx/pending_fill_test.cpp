// A bitmap whose rows were never asked for holds one value without storing it: it must read,
// copy and scale exactly as the same picture written out does, and stay unwritten where only
// that value is looked at.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/gfx/blit.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/stretch.h"

namespace {

constexpr Color kGrey = 0x5A6B7C;
constexpr Color kTeal = 0x808000;

// A 32-bit picture filled whole with the colour, its rows left unwritten or written out.
std::unique_ptr<Bitmap> Filled(int w, int h, Color c, bool writeRows) {
    auto b = Bitmap::Create(w, h, 32);
    Dc(b.get()).FillRect({0, 0, w, h}, c);
    if (writeRows)
        b->Row32(0);
    return b;
}

bool Unwritten(const Bitmap& b) {
    Pixel32 pixel = 0;
    return b.PendingPixel32(pixel);
}

// A destination with every pixel different, so that a pixel left alone is told from one written.
std::unique_ptr<Bitmap> Speckled(int w, int h) {
    auto b = Bitmap::Create(w, h, 32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->Row32(y)[x] = MakePixel32(x, y, x ^ y);
    return b;
}

std::string FirstDifference(const Bitmap& a, const Bitmap& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Row32(y)[x] != b.Row32(y)[x])
                return std::to_string(x) + "," + std::to_string(y);
    return "";
}

TEST(PendingFill, ANewOrWhollyFilledBitmapReadsItsOneColourEverywhere) {
    auto b = Bitmap::Create(7, 5, 32);
    Dc dc(b.get());
    Color uniform = kWhite;
    ASSERT_TRUE(b->IsUniform(uniform));
    EXPECT_EQ(uniform, kBlack);
    dc.FillRect({0, 0, 7, 5}, kGrey);
    dc.SelectBrush(SolidBrush(kTeal));
    dc.PatBlt(-3, -1, 20, 9, Dc::PatternOp::Xor);  // beyond the bitmap on every side
    EXPECT_TRUE(Unwritten(*b));
    ASSERT_TRUE(b->IsUniform(uniform));
    EXPECT_EQ(uniform, kGrey ^ kTeal);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            ASSERT_EQ(b->PixelColor(x, y), kGrey ^ kTeal) << x << "," << y;
    EXPECT_FALSE(Unwritten(*b));
    // Written rows take later whole fills in place.
    dc.FillRect({0, 0, 7, 5}, kTeal);
    EXPECT_EQ(b->PixelColor(6, 4), kTeal);

    // Other depths start as zero bytes.
    for (int bits : {1, 4, 8, 16, 24}) {
        auto other = Bitmap::Create(9, 3, bits);
        for (int y = 0; y < 3; ++y)
            for (int i = 0; i < other->Stride(); ++i)
                ASSERT_EQ(other->Scanline(y)[i], 0) << bits << " bits, byte " << i;
    }
}

// Copies and scaled copies out of an unwritten picture give every pixel the written picture
// gives, clipped alike, and leave the source unwritten.
TEST(PendingFill, CopiesOutOfAnUnwrittenPictureMatchTheWrittenOne) {
    using Draw = std::function<void(Bitmap & dst, const Bitmap& src)>;
    struct Case {
        const char* name;
        Draw draw;
    };
    const Case cases[] = {
        {"whole copy",
         [](Bitmap& d, const Bitmap& s) { BitBlt(d, 0, 0, 40, 30, s, 0, 0, RasterOp::Copy); }},
        {"copy beyond both",
         [](Bitmap& d, const Bitmap& s) { BitBlt(d, -5, 3, 60, 20, s, 2, -4, RasterOp::Copy); }},
        {"short rows",
         [](Bitmap& d, const Bitmap& s) { BitBlt(d, 7, 9, 5, 4, s, 1, 1, RasterOp::Copy); }},
        {"and",
         [](Bitmap& d, const Bitmap& s) { BitBlt(d, 3, 2, 30, 20, s, 0, 0, RasterOp::And); }},
        {"whole stretch",
         [](Bitmap& d, const Bitmap& s) {
             StretchBlt(d, 0, 0, 40, 30, s, 0, 0, 13, 11, RasterOp::Copy);
         }},
        {"stretch beyond both",
         [](Bitmap& d, const Bitmap& s) {
             StretchBlt(d, -7, 5, 70, 40, s, -3, 2, 20, 9, RasterOp::Copy);
         }},
        {"stretch clipped",
         [](Bitmap& d, const Bitmap& s) {
             StretchBltClipped(d, 0, 0, 40, 30, s, 0, 0, 13, 11, {5, 6, 17, 21}, RasterOp::Copy);
         }},
        {"stretch or",
         [](Bitmap& d, const Bitmap& s) {
             StretchBlt(d, 1, 1, 35, 25, s, 0, 0, 13, 11, RasterOp::Or);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto unwritten = Filled(13, 11, kGrey, false);
        auto written = Filled(13, 11, kGrey, true);
        auto fromUnwritten = Speckled(40, 30);
        auto fromWritten = Speckled(40, 30);
        c.draw(*fromUnwritten, *unwritten);
        c.draw(*fromWritten, *written);
        EXPECT_EQ(FirstDifference(*fromUnwritten, *fromWritten), "");
        if (std::string(c.name) != "and" && std::string(c.name) != "stretch or") {
            EXPECT_TRUE(Unwritten(*unwritten));
        }
    }
    // A whole copy into an unwritten picture keeps it so.
    auto source = Filled(40, 30, kTeal, false);
    auto target = Bitmap::Create(40, 30, 32);
    BitBlt(*target, 0, 0, 40, 30, *source, 0, 0, RasterOp::Copy);
    StretchBlt(*target, 0, 0, 40, 30, *Filled(3, 2, kGrey, false), 0, 0, 3, 2, RasterOp::Copy);
    Color uniform = kBlack;
    EXPECT_TRUE(Unwritten(*target));
    ASSERT_TRUE(target->IsUniform(uniform));
    EXPECT_EQ(uniform, kGrey);
}

}  // namespace
