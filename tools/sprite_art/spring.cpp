// SPRING: a steel coil spring seen a little from above: four and a half turns, the back of each
// turn in shade behind the front, the wire rounded by a highlight along its length.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "tools/sprite_art/canvas.h"
#include "tools/sprite_art/palette.h"
#include "tools/sprite_art/pictures.h"

namespace sprite_art {

namespace {

enum : int {
    kOutline = 1,
    kSteel0,  // darkest
    kSteel1,
    kSteel2,
    kSteel3,
    kSteel4,
    kSteel5,
    kSteel6,  // highlight
};

constexpr std::array<Color, 16> kPalette = {
    kKeyColor,
    MakeColor(16, 20, 34),     // outline
    MakeColor(46, 54, 74),     // steel, darkest
    MakeColor(72, 84, 108),    //
    MakeColor(102, 116, 142),  //
    MakeColor(136, 150, 176),  //
    MakeColor(172, 186, 208),  //
    MakeColor(208, 218, 234),  //
    MakeColor(244, 248, 255),  // highlight
    MakeColor(0, 0, 0),        // unused
    MakeColor(0, 0, 0),        //
    MakeColor(0, 0, 0),        //
    MakeColor(0, 0, 0),        //
    MakeColor(0, 0, 0),        //
    MakeColor(0, 0, 0),        //
    MakeColor(0, 0, 0),        //
};

constexpr int kSteel[] = {kSteel0, kSteel1, kSteel2, kSteel3, kSteel4, kSteel5, kSteel6};

// The coil: centre line x, radius across, the half-height of each turn's ellipse (how far
// we look down on it), the top of the first turn, the rise per turn and the number of half turns.
constexpr double kAxisX = 15.0;
constexpr double kRadiusX = 11.8;
constexpr double kRadiusY = 3.0;
constexpr double kTop = 2.0;
constexpr int kHalfTurns = 9;
constexpr double kRise = (38.0 - kTop - 2 * kRadiusY) / (kHalfTurns / 2.0);
constexpr double kWire = 2.7;

Point Coil(double t) {
    return {kAxisX + kRadiusX * std::cos(t),
            kTop + kRadiusY + kRise * t / (2 * kPi) + kRadiusY * std::sin(t)};
}

// One half turn of wire from angle `from` to `from + pi`. The front halves (sin t > 0, the
// lower arc of each ellipse) face the viewer and the light; the back halves are in shade.
void DrawHalfTurn(Canvas& canvas, double from, bool front) {
    std::vector<Point> pts;
    std::vector<double> angles;
    constexpr int kSteps = 24;
    for (int i = 0; i <= kSteps; ++i) {
        double t = from + kPi * i / kSteps;
        pts.push_back(Coil(t));
        angles.push_back(t);
    }
    const Shape wire = Polyline(pts, kWire);
    auto paint = [=](Point p) {
        std::size_t nearest = 0;
        double best = 1e9;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            double d = std::hypot(p.x - pts[i].x, p.y - pts[i].y);
            if (d < best) {
                best = d;
                nearest = i;
            }
        }
        const double t = angles[nearest];
        // Across the wire: -1 at its upper edge, +1 at its lower edge. The wire is a tube lit
        // from above: bright along its upper middle, dark at the lower edge. Along a front
        // half the left end faces the light and the right end turns away from it.
        double across = std::clamp((p.y - pts[nearest].y) / (kWire / 2), -1.0, 1.0);
        double tube = 0.28 * (1 - across * across) - 0.16 * across;
        double value = front ? 0.50 - 0.24 * std::cos(t) + tube : 0.24 + 0.5 * tube;
        return DitherRamp(kSteel, value, p);
    };
    canvas.FillOutlined(wire, paint, kOutline, front ? 0.8 : 0.6);
}

}  // namespace

std::unique_ptr<Bitmap> DrawSpring() {
    Canvas canvas(30, 40);
    for (int k = 1; k < kHalfTurns; k += 2)
        DrawHalfTurn(canvas, k * kPi, false);
    for (int k = 0; k < kHalfTurns; k += 2)
        DrawHalfTurn(canvas, k * kPi, true);
    return canvas.ToBitmap(kPalette, 4);
}

}  // namespace sprite_art
