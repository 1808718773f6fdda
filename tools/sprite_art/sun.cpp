// SUN: a glowing disk with sixteen pointed rays, long and short in turn, lit from the upper left.

#include <array>
#include <cmath>

#include "tools/sprite_art/canvas.h"
#include "tools/sprite_art/palette.h"
#include "tools/sprite_art/pictures.h"

namespace sprite_art {

namespace {

enum : int {
    kOutline = 1,
    kFire0,  // deep red-orange, darkest
    kFire1,
    kFire2,
    kFire3,
    kFire4,
    kFire5,
    kFire6,
    kFire7,
    kFire8,
    kFire9,  // almost white, lightest
};

constexpr std::array<Color, 16> kPalette = {
    kKeyColor,
    MakeColor(112, 32, 0),     // outline
    MakeColor(170, 44, 0),     // fire, darkest
    MakeColor(208, 70, 0),     //
    MakeColor(236, 104, 6),    //
    MakeColor(248, 136, 14),   //
    MakeColor(253, 166, 22),   //
    MakeColor(255, 194, 30),   //
    MakeColor(255, 216, 48),   //
    MakeColor(255, 234, 92),   //
    MakeColor(255, 246, 156),  //
    MakeColor(255, 252, 218),  // fire, lightest
    MakeColor(0, 0, 0),        // unused
    MakeColor(0, 0, 0),        //
    MakeColor(0, 0, 0),        //
    MakeColor(0, 0, 0),        //
};

constexpr int kFire[] = {kFire0, kFire1, kFire2, kFire3, kFire4,
                         kFire5, kFire6, kFire7, kFire8, kFire9};

// The direction the light comes from, on screen (y down).
constexpr double kLightX = -0.62, kLightY = -0.78;

}  // namespace

std::unique_ptr<Bitmap> DrawSun() {
    Canvas canvas(71, 68);
    const Point c{35.5, 34};
    const double core = 18.5;
    constexpr int kRays = 16;

    for (int i = 0; i < kRays; ++i) {
        const bool longRay = i % 2 == 0;
        const double a = -kPi / 2 + 2 * kPi * i / kRays;  // ray 0 points straight up
        const double half = (longRay ? 11.5 : 9.5) * kPi / 180;
        const double base = core - 1.5;
        // Tips lie on an ellipse that just fits the box, so the long rays reach its edges.
        const double tipX = longRay ? 34.2 : 28.0, tipY = longRay ? 32.6 : 27.0;
        const Point tip{c.x + tipX * std::cos(a), c.y + tipY * std::sin(a)};
        const Shape ray =
            Polygon({{c.x + base * std::cos(a - half), c.y + base * std::sin(a - half)},
                     tip,
                     {c.x + base * std::cos(a + half), c.y + base * std::sin(a + half)}});
        const double dx = std::cos(a), dy = std::sin(a);
        const double reach = std::hypot(tip.x - c.x, tip.y - c.y);
        // Each ray is a ridge: the half that faces the light is lighter, the other darker,
        // and the whole ray fades from yellow at the disk to orange at its tip.
        auto paint = [=](Point p) {
            double px = p.x - c.x, py = p.y - c.y;
            double along = (px * dx + py * dy - core) / (reach - core);
            double side = px * -dy + py * dx;  // > 0: clockwise of the ridge
            double normalX = side > 0 ? -dy : dy, normalY = side > 0 ? dx : -dx;
            double facing = normalX * kLightX + normalY * kLightY;
            double value = 0.62 - 0.38 * along + 0.22 * facing;
            return DitherRamp(kFire, value, p);
        };
        canvas.FillOutlined(ray, paint, kOutline);
    }

    auto glow = [=](Point p) {
        double light = BallLight(p, c, core, core);
        return DitherRamp(kFire, 0.25 + 0.78 * light, p);
    };
    canvas.FillOutlined(Circle(c, core), glow, kOutline, 1.2);
    // A rim of deeper fire just inside the outline, brighter where the light strikes.
    canvas.Fill(Stroke(Circle(c, core - 1.2), 1.6), [=](Point p) {
        double nx = (p.x - c.x) / core, ny = (p.y - c.y) / core;
        return (nx * kLightX + ny * kLightY) > 0.3 ? kFire5 : kFire2;
    });
    // A soft highlight towards the light.
    canvas.Fill(Ellipse({c.x - 7, c.y - 8}, 5.5, 4), kFire9);
    canvas.Fill(Ellipse({c.x - 3.5, c.y - 11}, 1.8, 1.2), kFire9);
    return canvas.ToBitmap(kPalette, 4);
}

}  // namespace sprite_art
