// BUM: a scruffy wanderer: battered hat with a flower, stubbly face and red nose, patched
// coat, baggy trousers, big worn shoes, and a bundle on a stick over his shoulder.

#include <array>
#include <cmath>

#include "tools/sprite_art/canvas.h"
#include "tools/sprite_art/palette.h"
#include "tools/sprite_art/pictures.h"

namespace sprite_art {

namespace {

enum : int {
    kOutline = 1,
    kHatDark,
    kHatLit,
    kSkinShade,
    kSkin,
    kNose,
    kStubble,
    kCoatDark,
    kCoat,
    kCoatLit,
    kPatch,
    kTrousersDark,
    kTrousers,
    kRed,
    kPale,
};

constexpr std::array<Color, 16> kPalette = {
    kKeyColor,
    MakeColor(26, 20, 22),     // outline
    MakeColor(50, 46, 56),     // hat and shoes
    MakeColor(88, 84, 98),     // hat and shoes, lit
    MakeColor(192, 118, 88),   // skin in shade
    MakeColor(238, 176, 136),  // skin
    MakeColor(214, 52, 48),    // nose
    MakeColor(140, 116, 118),  // stubble
    MakeColor(94, 58, 30),     // coat in shade
    MakeColor(140, 92, 50),    // coat
    MakeColor(182, 134, 80),   // coat lit, stick
    MakeColor(96, 128, 72),    // patches
    MakeColor(58, 68, 100),    // trousers in shade
    MakeColor(92, 108, 146),   // trousers
    MakeColor(200, 40, 40),    // scarf and bundle
    MakeColor(242, 236, 216),  // pale: eyes, dots, flower
};

// Two-tone shading for a part: lit on the left, in shade to the right of `splitX`.
Paint SplitShade(double splitX, int lit, int shade) {
    return [=](Point p) { return p.x < splitX ? lit : shade; };
}

}  // namespace

std::unique_ptr<Bitmap> DrawBum() {
    Canvas canvas(30, 40);

    // The bundle hangs behind his right shoulder (on our right), on a stick held in his hand.
    const Point bundle{24.6, 10.2};
    canvas.FillOutlined(Segment({20.8, 24.5}, {bundle.x + 0.6, bundle.y - 4.2}, 1.3), kCoatLit,
                        kOutline, 0.7);
    const Shape sack =
        Union({Ellipse(bundle, 4.0, 3.7), Polygon({{bundle.x - 0.6, bundle.y - 3.0},
                                                   {bundle.x - 2.6, bundle.y - 5.6},
                                                   {bundle.x + 0.4, bundle.y - 4.4},
                                                   {bundle.x + 2.8, bundle.y - 5.8},
                                                   {bundle.x + 1.4, bundle.y - 3.0}})});
    canvas.FillOutlined(
        sack,
        [=](Point p) {
            // White polka dots on a staggered grid, the sack darker on its shaded side.
            int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y));
            if (y % 3 == 0 && (x + y) % 3 == 0 && p.y > bundle.y - 3)
                return kPale;
            return p.x > bundle.x + 2.2 && p.y > bundle.y ? kCoatDark : kRed;
        },
        kOutline, 0.8);

    // Shoes, big and turned out.
    for (double side : {-1.0, 1.0}) {
        const Point shoe{15 + side * 5.9, 37.2};
        canvas.FillOutlined(Ellipse(shoe, 4.6, 1.9), SplitShade(shoe.x - 0.5, kHatLit, kHatDark),
                            kOutline, 0.8);
        // A shine on the toe cap, which points outwards.
        canvas.Set(static_cast<int>(shoe.x + side * 2.5), 36, kPale);
    }

    // Baggy trousers, the left leg patched.
    canvas.FillOutlined(Polygon({{9.6, 29}, {14.8, 29}, {14.6, 35.8}, {8.8, 35.8}}),
                        SplitShade(12.5, kTrousers, kTrousersDark), kOutline, 0.8);
    canvas.FillOutlined(Polygon({{15.2, 29}, {20.4, 29}, {21.2, 35.8}, {15.4, 35.8}}),
                        SplitShade(18.0, kTrousers, kTrousersDark), kOutline, 0.8);
    canvas.Fill(Box({10, 32}, {12, 34}), kPatch);

    // The coat: wide, long, with a patch and two buttons; sleeves down to the hands.
    const Shape coat = Polygon({{10.2, 18.0},
                                {19.8, 18.0},
                                {22.0, 22},
                                {21.6, 30.6},
                                {15.2, 30.0},
                                {8.4, 30.6},
                                {8.0, 22}});
    canvas.FillOutlined(
        coat,
        [](Point p) {
            if (p.x < 11.0)
                return kCoatLit;
            return p.x > 18.5 ? kCoatDark : kCoat;
        },
        kOutline, 0.8);
    canvas.Fill(Segment({15.0, 19.5}, {15.0, 29.5}, 0.9), kCoatDark);
    canvas.Fill(Box({17, 25}, {19, 27}), kPatch);
    canvas.Set(14, 22, kOutline);
    canvas.Set(14, 26, kOutline);
    // Left arm hangs; right arm bends up to hold the stick.
    canvas.FillOutlined(Segment({9.0, 20.0}, {6.6, 27.2}, 3.0), kCoatLit, kOutline, 0.8);
    canvas.FillOutlined(Circle({6.4, 28.6}, 1.4), kSkin, kOutline, 0.8);
    canvas.FillOutlined(Segment({20.8, 20.0}, {21.6, 24.0}, 2.8), kCoatDark, kOutline, 0.8);
    canvas.FillOutlined(Circle({21.2, 24.6}, 1.4), kSkin, kOutline, 0.8);

    // Scarf, its end hanging down over the coat.
    canvas.FillOutlined(Box({11.0, 16.6}, {19.0, 19.0}, 1.0), kRed, kOutline, 0.8);
    canvas.FillOutlined(Box({16.6, 18.2}, {18.6, 22.6}, 0.4), kRed, kOutline, 0.8);

    // Head: shaded face, stubbly jaw, red nose, small eyes, ears.
    const Point head{15, 12.6};
    canvas.FillOutlined(Circle({10.3, 12.8}, 1.3), kSkinShade, kOutline, 0.8);
    canvas.FillOutlined(Circle({19.7, 12.8}, 1.3), kSkinShade, kOutline, 0.8);
    canvas.FillOutlined(Ellipse(head, 4.4, 4.7), SplitShade(17.4, kSkin, kSkinShade), kOutline,
                        0.8);
    canvas.Recolor(Intersect(Ellipse(head, 4.4, 4.7), Box({0, 14.6}, {30, 20})),
                   std::array<int, 2>{kSkin, kSkinShade}, [](Point p) {
                       int x = static_cast<int>(std::floor(p.x)),
                           y = static_cast<int>(std::floor(p.y));
                       return (x + y) % 2 == 0 ? kStubble : kSkin;
                   });
    // Droopy brows over dot eyes: a tired, kindly look.
    canvas.Set(12, 10, kOutline);
    canvas.Set(13, 10, kOutline);
    canvas.Set(17, 10, kOutline);
    canvas.Set(18, 10, kOutline);
    canvas.Set(13, 11, kPale);
    canvas.Set(17, 11, kPale);
    canvas.Set(12, 11, kOutline);
    canvas.Set(16, 11, kOutline);
    canvas.Fill(Ellipse({15.0, 13.0}, 1.5, 1.2), kNose);
    canvas.Fill(Segment({13.4, 15.6}, {16.6, 15.6}, 0.9), kOutline);

    // Battered hat with a dented crown, a band and a flower.
    canvas.FillOutlined(Polygon({{11.0, 8.6},
                                 {11.2, 1.4},
                                 {13.8, 1.0},
                                 {15.2, 2.4},
                                 {16.8, 1.2},
                                 {19.0, 1.6},
                                 {19.2, 8.6}}),
                        SplitShade(14.0, kHatLit, kHatDark), kOutline, 0.8);
    canvas.Fill(Box({10.8, 6.2}, {19.4, 7.6}), kCoatDark);
    canvas.FillOutlined(Ellipse({15.0, 8.7}, 6.6, 1.2), SplitShade(13.0, kHatLit, kHatDark),
                        kOutline, 0.8);
    canvas.Set(17, 5, kPale);
    canvas.Set(18, 4, kPale);
    canvas.Set(18, 6, kPale);
    canvas.Set(19, 5, kPale);
    canvas.Set(18, 5, kNose);

    canvas.OutlineSilhouette(kOutline);
    return canvas.ToBitmap(kPalette, 4);
}

}  // namespace sprite_art
