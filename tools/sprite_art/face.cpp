// FACE: a round, smiling yellow face: big oval eyes, rosy cheeks and a wide open grin.

#include <array>

#include "tools/sprite_art/canvas.h"
#include "tools/sprite_art/palette.h"
#include "tools/sprite_art/pictures.h"

namespace sprite_art {

namespace {

enum : int {
    kOutline = 1,
    kSkin0,  // darkest
    kSkin1,
    kSkin2,
    kSkin3,
    kSkin4,
    kSkin5,  // lightest
    kEye,
    kEyeShine,
    kWhite,
    kMouth,
    kMouthLit,
    kTongue,
    kBlush,
    kTeethShade,
};

constexpr std::array<Color, 16> kPalette = {
    kKeyColor,
    MakeColor(72, 34, 6),      // outline
    MakeColor(196, 110, 0),    // skin, darkest
    MakeColor(230, 150, 0),    //
    MakeColor(248, 188, 16),   //
    MakeColor(255, 214, 50),   //
    MakeColor(255, 234, 108),  //
    MakeColor(255, 248, 184),  // skin, lightest
    MakeColor(38, 22, 12),     // eye
    MakeColor(104, 70, 46),    // lit edge of the eye
    MakeColor(255, 255, 255),  // white
    MakeColor(112, 18, 24),    // mouth
    MakeColor(168, 38, 40),    // mouth, lit
    MakeColor(234, 98, 96),    // tongue
    MakeColor(252, 146, 104),  // blush
    MakeColor(214, 214, 204),  // teeth in shade
};

constexpr int kSkin[] = {kSkin0, kSkin1, kSkin2, kSkin3, kSkin4, kSkin5};

}  // namespace

std::unique_ptr<Bitmap> DrawFace() {
    Canvas canvas(71, 68);
    const Point c{35.5, 34};
    const double radius = 32.3;

    canvas.FillOutlined(
        Circle(c, radius),
        [=](Point p) { return DitherRamp(kSkin, 0.08 + 1.0 * BallLight(p, c, radius, radius), p); },
        kOutline, 1.2);

    // Cheeks, soft pink ovals under the eyes.
    for (double side : {-1.0, 1.0}) {
        const Point cheek{c.x + side * 22.5, c.y + 1.5};
        canvas.Recolor(Ellipse(cheek, 4.6, 2.8), kSkin, Solid(kBlush));
    }

    // Eyes: tall dark ovals with a shine towards the light.
    for (double side : {-1.0, 1.0}) {
        const Point eye{c.x + side * 10.5, c.y - 9};
        canvas.FillOutlined(
            Ellipse(eye, 4.2, 7.2),
            [=](Point p) {
                return (p.x - eye.x) * -0.6 + (p.y - eye.y) * -0.8 > 4.6 ? kEyeShine : kEye;
            },
            kOutline, 0.6);
        canvas.Fill(Ellipse({eye.x - 1.3, eye.y - 3.0}, 1.5, 2.1), kWhite);
        canvas.Fill(Circle({eye.x + 1.6, eye.y + 3.2}, 0.75), kWhite);
    }

    // The grin: the lower half of an ellipse, with a row of teeth along its top edge and a
    // tongue at the bottom.
    const Point m{c.x, c.y + 5};
    const Shape mouth = Intersect(Ellipse(m, 19.5, 17), Box({0, m.y + 0.5}, {71, 68}));
    canvas.FillOutlined(
        mouth,
        [=](Point p) {
            static constexpr int kInside[] = {kMouth, kMouthLit};
            return DitherRamp(kInside, 0.9 - (p.x - m.x + 20) / 40 * 0.5 - (p.y - m.y) / 17 * 0.5,
                              p);
        },
        kOutline, 1.4);
    canvas.Recolor(Ellipse({m.x + 1.5, m.y + 17}, 10.5, 7.5), std::array<int, 2>{kMouth, kMouthLit},
                   Solid(kTongue));
    canvas.Recolor(
        Box({0, m.y + 0.5}, {71, m.y + 4.2}), std::array<int, 2>{kMouth, kMouthLit},
        [=](Point p) { return p.y > m.y + 3.5 || p.x > m.x + 16 ? kTeethShade : kWhite; });
    // Dimples where the grin ends.
    for (double side : {-1.0, 1.0}) {
        const Point d{m.x + side * 20.5, m.y - 0.5};
        canvas.Fill(Segment({d.x, d.y}, {d.x + side * 2.0, d.y - 2.2}, 1.3), kOutline);
    }
    return canvas.ToBitmap(kPalette, 4);
}

}  // namespace sprite_art
