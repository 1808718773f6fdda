/*
 * Rasterises shapes into a grid of palette indices and packs that grid into a palette bitmap. A
 * fill samples the shape, asks a paint function for the index at the pixel's centre and writes it
 * over what was there, so call order decides what stays visible. Recolouring and the silhouette
 * outline read indices already on the canvas and so must follow the fills they depend on.
 */
#include "tools/sprite_art/canvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace sprite_art {

namespace {

// An odd count puts one sample at the pixel's centre. Of the 25 samples, the default threshold of
// 0.5 needs 13, as 12 give only 0.48.
constexpr int kSamples = 5;  // per axis, per pixel

}  // namespace

Paint Solid(int index) {
    return [index](Point) { return index; };
}

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * height, kKeyIndex) {}

void Canvas::Set(int x, int y, int index) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = index;
}

double Canvas::Coverage(const Shape& shape, int x, int y) const {
    int inside = 0;
    for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
            if (shape({x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples}) < 0)
                ++inside;
    return static_cast<double>(inside) / (kSamples * kSamples);
}

void Canvas::Fill(const Shape& shape, const Paint& paint, double threshold) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (Coverage(shape, x, y) >= threshold)
                Set(x, y, paint({x + 0.5, y + 0.5}));
}

void Canvas::Fill(const Shape& shape, int index, double threshold) {
    Fill(shape, Solid(index), threshold);
}

void Canvas::FillOutlined(const Shape& shape, const Paint& paint, int outline, double width) {
    // The grown shape goes down first and the real one covers its middle, leaving a rim; the other
    // order would hide the paint.
    Fill(Grow(shape, width), outline);
    Fill(shape, paint);
}

void Canvas::FillOutlined(const Shape& shape, int index, int outline, double width) {
    FillOutlined(shape, Solid(index), outline, width);
}

void Canvas::Recolor(const Shape& shape, std::span<const int> only, const Paint& paint,
                     double threshold) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (std::find(only.begin(), only.end(), At(x, y)) != only.end() &&
                Coverage(shape, x, y) >= threshold)
                Set(x, y, paint({x + 0.5, y + 0.5}));
}

void Canvas::OutlineSilhouette(int index) {
    // Neighbours are looked up in a copy: if fresh outline pixels counted as figure, the scan
    // would spread the outline right and down across the background.
    std::vector<int> before = pixels_;
    auto figure = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width_ && y < height_ &&
               before[static_cast<std::size_t>(y) * width_ + x] != kKeyIndex;
    };
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (!figure(x, y) &&
                (figure(x - 1, y) || figure(x + 1, y) || figure(x, y - 1) || figure(x, y + 1)))
                Set(x, y, index);
}

std::unique_ptr<Bitmap> Canvas::ToBitmap(std::span<const Color> palette, int bitCount) const {
    assert(bitCount == 4 || bitCount == 8);
    assert(palette.size() == (std::size_t{1} << bitCount));
    std::unique_ptr<Bitmap> bitmap = Bitmap::Create(width_, height_, bitCount);
    if (!bitmap)
        return nullptr;
    std::copy(palette.begin(), palette.end(), bitmap->Palette().begin());
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* row = bitmap->Scanline(y);
        for (int x = 0; x < width_; ++x) {
            // With 4 bits, indices must stay below 16, or an odd pixel would spill into its left
            // neighbour. Even x assigns the whole byte, clearing the low nibble for odd x to fill:
            // indices 3 and 10 give 0x3A.
            auto index = static_cast<std::uint8_t>(At(x, y));
            if (bitCount == 8)
                row[x] = index;
            else if (x % 2 == 0)
                row[x / 2] = static_cast<std::uint8_t>(index << 4);  // left pixel: high nibble
            else
                row[x / 2] = static_cast<std::uint8_t>(row[x / 2] | index);
        }
    }
    return bitmap;
}

int DitherRamp(std::span<const int> ramp, double value, Point p) {
    static constexpr int kBayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // Five entries and value 0.4 give pos 1.6 and base 1; frac becomes 0.7, so 11 of the 16
    // pattern cells take ramp[2] and the rest ramp[1].
    double pos = std::clamp(value, 0.0, 1.0) * static_cast<double>(ramp.size() - 1);
    auto base = static_cast<std::size_t>(pos);
    if (base + 1 >= ramp.size())
        return ramp.back();
    // Steepened around the middle so that half of each step is flat colour and the dither
    // pattern only shows in the bands between: cleaner at sprite sizes than a full gradient.
    double frac = std::clamp((pos - static_cast<double>(base) - 0.5) * 2.0 + 0.5, 0.0, 1.0);
    int x = static_cast<int>(std::floor(p.x)) & 3;
    int y = static_cast<int>(std::floor(p.y)) & 3;
    double threshold = (kBayer[y][x] + 0.5) / 16.0;
    return frac > threshold ? ramp[base + 1] : ramp[base];
}

double BallLight(Point p, Point c, double rx, double ry) {
    double nx = (p.x - c.x) / rx, ny = (p.y - c.y) / ry;
    double r2 = nx * nx + ny * ny;
    // Pulling outside points back to the rim keeps the square root below from going negative.
    if (r2 > 1) {
        double r = std::sqrt(r2);
        nx /= r;
        ny /= r;
        r2 = 1;
    }
    double nz = std::sqrt(1 - r2);
    // Light from the upper left and in front: (-0.5, -0.6, 0.62), normalised.
    constexpr double lx = -0.5, ly = -0.6, lz = 0.62;
    const double len = std::sqrt(lx * lx + ly * ly + lz * lz);
    // At the ball's centre the normal is (0, 0, 1), so lambert is about 0.62 and the result about
    // 0.67; sides turned away keep the ambient 0.12.
    double lambert = std::max(0.0, (nx * lx + ny * ly + nz * lz) / len);
    return std::clamp(0.12 + 0.88 * lambert, 0.0, 1.0);
}

}  // namespace sprite_art
