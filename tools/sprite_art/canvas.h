#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "tools/sprite_art/shapes.h"

namespace sprite_art {

// Palette index 0 of every picture is the transparent key: the loader takes the key colour
// from pixel (0, 0), so the background is left at index 0 and no figure colour may equal it.
constexpr int kKeyIndex = 0;

// Chooses the palette index of one covered pixel from the pixel's centre.
using Paint = std::function<int(Point)>;

Paint Solid(int index);

// A picture being drawn: one palette index per pixel, painted shape over shape, the last
// shape on top. Starts as all key.
class Canvas {
  public:
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    // Outside the canvas: ignored.
    void Set(int x, int y, int index);

    // Paints every pixel of which the shape covers at least `threshold` (measured on a grid of
    // 5 x 5 samples), so edges fall where the shape's outline crosses the pixel's middle.
    void Fill(const Shape& shape, const Paint& paint, double threshold = 0.5);
    void Fill(const Shape& shape, int index, double threshold = 0.5);
    // Fill with the shape grown by `width` in the outline index first: an outlined part.
    void FillOutlined(const Shape& shape, const Paint& paint, int outline, double width = 1.0);
    void FillOutlined(const Shape& shape, int index, int outline, double width = 1.0);
    // Repaints, inside the shape, only the pixels that hold one of `only`.
    void Recolor(const Shape& shape, std::span<const int> only, const Paint& paint,
                 double threshold = 0.5);

    // Every key pixel that touches the figure across an edge (4-neighbourhood) takes `index`:
    // a one-pixel silhouette outline that closes every gap to the background.
    void OutlineSilhouette(int index);

    // The picture as a palette bitmap of 4 or 8 bits; palette must hold 2^bitCount colours.
    std::unique_ptr<Bitmap> ToBitmap(std::span<const Color> palette, int bitCount) const;

  private:
    double Coverage(const Shape& shape, int x, int y) const;

    int width_;
    int height_;
    std::vector<int> pixels_;
};

// Ordered (4 x 4 Bayer) dithering between the neighbouring entries of a ramp, darkest first:
// value 0 is ramp[0], value 1 the last entry; values between are flat near an entry and mix
// the two nearest entries in the band halfway between them. Values outside [0, 1] are clamped.
int DitherRamp(std::span<const int> ramp, double value, Point p);

// Brightness in [0, 1] of a lit ball at point p: Lambert light from the upper left plus a
// little ambient. Points outside the ball's radius are treated as on its rim.
double BallLight(Point p, Point centre, double radiusX, double radiusY);

}  // namespace sprite_art
