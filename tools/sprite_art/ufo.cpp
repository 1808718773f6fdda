// UFO: a flying saucer: a wide metal disk with a band of lamps round its rim, a glass dome
// with a little green pilot, and a glowing port underneath.

#include <array>
#include <cmath>

#include "tools/sprite_art/canvas.h"
#include "tools/sprite_art/palette.h"
#include "tools/sprite_art/pictures.h"

namespace sprite_art {

namespace {

enum : int {
    kOutline = 1,
    kMetal0,  // darkest
    kMetal1,
    kMetal2,
    kMetal3,
    kMetal4,
    kMetal5,  // highlight
    kGlassDark,
    kGlass,
    kGlassLit,
    kPilot,
    kPilotShade,
    kLamp,
    kLampRed,
    kGlow,
};

constexpr std::array<Color, 16> kPalette = {
    kKeyColor,
    MakeColor(14, 18, 32),     // outline
    MakeColor(50, 58, 78),     // metal, darkest
    MakeColor(84, 94, 118),    //
    MakeColor(124, 136, 160),  //
    MakeColor(168, 180, 200),  //
    MakeColor(212, 220, 234),  //
    MakeColor(248, 250, 255),  // metal highlight
    MakeColor(26, 98, 130),    // glass, dark
    MakeColor(64, 170, 204),   // glass
    MakeColor(164, 230, 246),  // glass, lit
    MakeColor(110, 210, 72),   // pilot
    MakeColor(44, 128, 46),    // pilot in shade
    MakeColor(255, 222, 70),   // lamp
    MakeColor(240, 96, 40),    // red lamp
    MakeColor(255, 250, 206),  // glow
};

constexpr int kMetal[] = {kMetal0, kMetal1, kMetal2, kMetal3, kMetal4, kMetal5};
constexpr int kGlassRamp[] = {kGlassDark, kGlass, kGlassLit};

}  // namespace

std::unique_ptr<Bitmap> DrawUfo() {
    Canvas canvas(95, 44);
    const double cx = 47.5;

    // The glowing port under the disk, partly hidden by it.
    canvas.FillOutlined(
        Ellipse({cx, 36.0}, 14.0, 4.4),
        [=](Point p) { return std::abs(p.x - cx) < 9 && p.y > 37 ? kGlow : kLamp; }, kOutline, 1.0);

    // The disk: a lens, its upper half lit from the upper left, its lower half in shade.
    const Point disk{cx, 28.0};
    const double rimY = 29.0;
    canvas.FillOutlined(
        Ellipse(disk, 45.6, 8.4),
        [=](Point p) {
            double light = BallLight(p, {disk.x, disk.y + 4}, 45.6, 14);
            if (p.y > rimY)
                return DitherRamp(kMetal, 0.1 + 0.45 * light, p);
            return DitherRamp(kMetal, 0.22 + 0.72 * light, p);
        },
        kOutline, 1.0);
    // The rim band with its lamps, yellow and red in turn.
    canvas.Fill(Intersect(Ellipse(disk, 45.6, 8.4), Box({0, rimY - 0.6}, {95, rimY + 1.8})),
                [](Point p) { return p.x < 30 ? kMetal1 : kMetal0; });
    for (int i = -3; i <= 3; ++i) {
        const Point lamp{cx + i * 11.2, rimY + 0.6 + std::abs(i) * -0.15};
        canvas.FillOutlined(Circle(lamp, 1.7), i % 2 == 0 ? kLamp : kLampRed, kOutline, 0.6);
        canvas.Set(static_cast<int>(lamp.x - 0.7), static_cast<int>(lamp.y - 0.7), kGlow);
    }
    // A raised deck around the dome's foot, and a shine along the top of the disk.
    canvas.FillOutlined(
        Intersect(Ellipse({cx, 22.5}, 25.0, 5.2), Box({0, 0}, {95, 24.6})),
        [=](Point p) {
            double light = BallLight(p, {cx, 25}, 25, 9);
            return DitherRamp(kMetal, 0.2 + 0.85 * light, p);
        },
        kOutline, 0.8);
    canvas.Fill(Intersect(Stroke(Ellipse({cx, 27.6}, 40, 6.3), 1.0), Box({12, 0}, {44, 25.5})),
                kMetal5, 0.45);

    // The glass dome with the pilot inside.
    const Point dome{cx, 20.2};
    const Shape glass = Intersect(Ellipse(dome, 15.0, 17.0), Box({0, 0}, {95, dome.y + 0.8}));
    canvas.FillOutlined(
        glass,
        [=](Point p) { return DitherRamp(kGlassRamp, 0.1 + 1.1 * BallLight(p, dome, 15, 17), p); },
        kOutline, 1.0);
    const Point head{cx + 0.5, 12.8};
    canvas.Fill(Union({Ellipse({cx + 0.5, 20.5}, 4.6, 3.4), Ellipse(head, 5.0, 4.2)}),
                [=](Point p) { return p.x > head.x + 2.2 ? kPilotShade : kPilot; });
    canvas.Fill(Segment({head.x - 2.6, head.y - 3.2}, {head.x - 4.2, head.y - 7.0}, 0.9),
                kPilotShade);
    canvas.Fill(Segment({head.x + 2.6, head.y - 3.2}, {head.x + 4.2, head.y - 7.0}, 0.9),
                kPilotShade);
    canvas.Fill(Circle({head.x - 4.3, head.y - 7.2}, 1.0), kLampRed);
    canvas.Fill(Circle({head.x + 4.3, head.y - 7.2}, 1.0), kLampRed);
    canvas.Fill(Ellipse({head.x - 2.1, head.y + 0.2}, 1.4, 1.9), kOutline);
    canvas.Fill(Ellipse({head.x + 2.1, head.y + 0.2}, 1.4, 1.9), kOutline);
    canvas.Set(static_cast<int>(head.x - 2.4), static_cast<int>(head.y - 0.6), kGlow);
    canvas.Set(static_cast<int>(head.x + 1.8), static_cast<int>(head.y - 0.6), kGlow);
    // Reflections on the glass, over the pilot.
    canvas.Fill(Polyline(ArcPoints(dome, 11.5, 13.5, kPi * 1.12, kPi * 1.38, 10), 1.6), kGlassLit);
    canvas.Fill(Circle({dome.x - 6.8, dome.y - 12.2}, 0.9), kGlow);
    return canvas.ToBitmap(kPalette, 4);
}

}  // namespace sprite_art
