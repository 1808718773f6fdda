/*
 * Turns text pictures into bitmaps and bitmaps back into text, so that a test can compare a
 * drawing with rows of characters. Make and ColorOf go from characters to pixels, Picture goes
 * back, and Join brings expected rows into the form of Picture's result. Both directions read one
 * pair of tables matched by index, so a legend character and its colour must stand at the same
 * place in each.
 */
#include "pixel_grid.h"

#include <cassert>

#include "platform/gfx/dc.h"

namespace pixel_grid {
namespace {

constexpr char kLegend[] = ".#rgbycmk";
constexpr Color kLegendColors[] = {kBlack,
                                   kWhite,
                                   MakeColor(255, 0, 0),
                                   MakeColor(0, 255, 0),
                                   MakeColor(0, 0, 255),
                                   MakeColor(255, 255, 0),
                                   MakeColor(0, 255, 255),
                                   MakeColor(255, 0, 255),
                                   MakeColor(66, 66, 66)};

}  // namespace

Color ColorOf(char c) {
    for (int i = 0; kLegend[i]; ++i)
        if (kLegend[i] == c)
            return kLegendColors[i];
    // With asserts compiled out, an unknown character becomes black.
    assert(false && "unknown legend character");
    return kBlack;
}

std::unique_ptr<Bitmap> Make(const std::vector<std::string>& rows, int bitCount) {
    const int h = static_cast<int>(rows.size());
    // The first row alone sets the width, so the other rows must be as long; no rows give a 0 x 0
    // bitmap.
    const int w = h ? static_cast<int>(rows[0].size()) : 0;
    auto bitmap = Bitmap::Create(w, h, bitCount);
    auto palette = bitmap->Palette();
    // Stops at the shorter list: a 2-entry palette gets just black and white, while a 16-entry one
    // keeps its last 7 entries as created.
    for (std::size_t i = 0; i < palette.size() && i < std::size(kLegendColors); ++i)
        palette[i] = kLegendColors[i];
    Dc dc(bitmap.get());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            dc.SetPixel(x, y, ColorOf(rows[y][x]));
    return bitmap;
}

std::unique_ptr<Bitmap> Filled(int w, int h, char c, int bitCount) {
    return Make(std::vector<std::string>(h, std::string(w, c)), bitCount);
}

std::string Picture(const Bitmap& bitmap) {
    std::string out;
    for (int y = 0; y < bitmap.Height(); ++y) {
        if (y)
            out += '\n';
        for (int x = 0; x < bitmap.Width(); ++x) {
            const Color c = bitmap.PixelColor(x, y);
            char ch = '?';
            for (int i = 0; kLegend[i]; ++i)
                if (kLegendColors[i] == c)
                    ch = kLegend[i];
            out += ch;
        }
    }
    return out;
}

std::string Join(const std::vector<std::string>& rows) {
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i)
            out += '\n';
        out += rows[i];
    }
    return out;
}

// Compares decoded colours, not stored pixel values, so the two depths may differ.
bool SameColors(const Bitmap& a, const Bitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.PixelColor(x, y) != b.PixelColor(x, y))
                return false;
    return true;
}

}  // namespace pixel_grid
