// GNARLY: a knobbly, warty creature with crooked horns, one big and one small eye, a wide
// grin of jagged teeth, long arms ending in claws and short bent legs. It is the one 256-colour
// picture, so it is shaded with smooth ramps and a mottled skin instead of dithering.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/sprite_art/canvas.h"
#include "tools/sprite_art/palette.h"
#include "tools/sprite_art/pictures.h"

namespace sprite_art {

namespace {

constexpr int kOutline = 1;

// A run of palette entries shading from `dark` through `mid` to `light`.
struct Ramp {
    std::vector<int> indices;
    int At(double value) const {
        double v = std::clamp(value, 0.0, 1.0) * static_cast<double>(indices.size() - 1);
        return indices[static_cast<std::size_t>(std::lround(v))];
    }
};

Color Mix(Color a, Color b, double t) {
    auto channel = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return MakeColor(channel(ColorRed(a), ColorRed(b)), channel(ColorGreen(a), ColorGreen(b)),
                     channel(ColorBlue(a), ColorBlue(b)));
}

class PaletteBuilder {
  public:
    PaletteBuilder() {
        colors_.fill(kBlack);
        colors_[0] = kKeyColor;
        colors_[kOutline] = MakeColor(22, 16, 12);
    }
    Ramp Add(int count, Color dark, Color mid, Color light) {
        Ramp ramp;
        for (int i = 0; i < count; ++i) {
            double t = static_cast<double>(i) / (count - 1);
            colors_[next_] = t < 0.5 ? Mix(dark, mid, t * 2) : Mix(mid, light, t * 2 - 1);
            ramp.indices.push_back(next_++);
        }
        return ramp;
    }
    // The entries no ramp uses become a grey scale, so every entry is a real colour.
    std::array<Color, 256> Finish() {
        for (int i = next_; i < 256; ++i) {
            int g = (i - next_) * 255 / std::max(1, 255 - next_);
            colors_[i] = MakeColor(g, g, g);
        }
        return colors_;
    }

  private:
    std::array<Color, 256> colors_{};
    int next_ = 2;
};

// Smooth value noise in [0, 1] on a grid of `cell` pixels, for the mottled skin.
double Noise(Point p, double cell, std::uint32_t seed) {
    auto hash = [seed](int x, int y) {
        std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                          static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<double>((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
    };
    double gx = p.x / cell, gy = p.y / cell;
    int x0 = static_cast<int>(std::floor(gx)), y0 = static_cast<int>(std::floor(gy));
    double fx = gx - x0, fy = gy - y0;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    double top = hash(x0, y0) + (hash(x0 + 1, y0) - hash(x0, y0)) * fx;
    double bottom = hash(x0, y0 + 1) + (hash(x0 + 1, y0 + 1) - hash(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
}

}  // namespace

std::unique_ptr<Bitmap> DrawGnarly() {
    PaletteBuilder builder;
    const Ramp skin =
        builder.Add(40, MakeColor(26, 38, 14), MakeColor(96, 136, 44), MakeColor(214, 228, 132));
    const Ramp belly =
        builder.Add(24, MakeColor(70, 66, 26), MakeColor(160, 150, 70), MakeColor(238, 226, 150));
    const Ramp bone =
        builder.Add(24, MakeColor(84, 70, 50), MakeColor(196, 178, 140), MakeColor(252, 248, 230));
    const Ramp eye =
        builder.Add(20, MakeColor(150, 60, 0), MakeColor(250, 196, 20), MakeColor(255, 252, 190));
    const Ramp flesh =
        builder.Add(20, MakeColor(46, 4, 12), MakeColor(150, 24, 38), MakeColor(246, 110, 110));
    const Ramp wart =
        builder.Add(16, MakeColor(58, 36, 60), MakeColor(128, 84, 120), MakeColor(214, 170, 200));
    const std::array<Color, 256> palette = builder.Finish();

    Canvas canvas(30, 40);
    const Point bodyCentre{15, 23};
    // Skin: lit from the upper left over the whole figure, mottled and grooved; `shift`
    // darkens (negative) or lightens a part against the parts behind it.
    auto skinShaded = [&](double shift) {
        return [&, shift](Point p) {
            double light = BallLight(p, bodyCentre, 13, 17);
            double mottle = Noise(p, 2.6, 7) - 0.5;
            double grain = std::sin(p.x * 1.7 + p.y * 0.9 + 3 * Noise(p, 5, 3)) * 0.06;
            return skin.At(0.08 + shift + 0.85 * light + 0.45 * mottle + grain);
        };
    };
    const Paint skinPaint = skinShaded(0);
    auto bonePaint = [&](Point p) { return bone.At(0.2 + 0.8 * BallLight(p, bodyCentre, 14, 18)); };
    // Horn: bone, ringed with darker grooves every two pixels along its length from `root`.
    auto hornPaint = [&](Point root) {
        return [&, root](Point p) {
            double along = std::hypot(p.x - root.x, p.y - root.y);
            double groove = std::fmod(along, 2.2) < 0.8 ? 0.4 : 0.0;
            return bone.At(0.3 + 0.75 * BallLight(p, bodyCentre, 14, 18) - groove);
        };
    };

    // Legs, bent, with clawed feet.
    for (double side : {-1.0, 1.0}) {
        auto at = [side](double dx, double y) { return Point{15 + side * dx, y}; };
        for (double toe : {-2.0, 0.0, 2.0})
            canvas.FillOutlined(Segment(at(6.6 + toe, 37.4), at(7.6 + toe * 1.4, 39.0), 1.0),
                                bonePaint, kOutline, 0.5);
        canvas.FillOutlined(Union({Polyline({at(4, 30), at(7.6, 33.6), at(6.4, 37)}, 3.6),
                                   Ellipse(at(6.8, 37.2), 3.4, 1.6)}),
                            skinShaded(-0.1), kOutline, 0.8);
    }

    // Horns: crooked, ringed, bone coloured.
    canvas.FillOutlined(
        Union({Polyline({{11.4, 10.5}, {8.2, 8.2}, {8.4, 5.0}, {6.0, 3.2}, {3.6, 3.0}}, 2.6),
               Polyline({{6.0, 3.2}, {3.6, 3.0}, {2.6, 2.0}}, 1.5)}),
        hornPaint({11.4, 10.5}), kOutline, 0.8);
    canvas.FillOutlined(Union({Polyline({{18.6, 10.0}, {21.4, 8.4}, {21.2, 5.2}, {23.6, 3.0}}, 2.6),
                               Polyline({{23.6, 3.0}, {26.0, 2.0}, {26.4, 0.9}}, 1.5)}),
                        hornPaint({18.6, 10.0}), kOutline, 0.8);
    // Little spikes along the crown and the shoulders.
    for (auto [base, tip] : {std::pair{Point{15.0, 9.0}, Point{15.4, 5.6}},
                             std::pair{Point{6.6, 17.0}, Point{4.4, 14.6}},
                             std::pair{Point{23.2, 16.4}, Point{25.6, 14.0}}}) {
        double dx = tip.x - base.x, dy = tip.y - base.y, len = std::hypot(dx, dy);
        double nx = -dy / len * 1.6, ny = dx / len * 1.6;
        canvas.FillOutlined(Polygon({{base.x + nx, base.y + ny}, tip, {base.x - nx, base.y - ny}}),
                            skinPaint, kOutline, 0.8);
    }

    // The lumpy body and head in one piece.
    const Shape body = Union({
        Ellipse({15, 25.5}, 8.6, 7.6),
        Circle({15, 15.5}, 7.4),
        Circle({9.6, 19.6}, 4.6),
        Circle({20.6, 19.0}, 4.8),
        Circle({8.2, 26.2}, 3.2),
        Circle({22.4, 27.0}, 2.8),
        Circle({12.0, 9.8}, 3.0),
        Circle({18.6, 9.6}, 2.6),
    });
    canvas.FillOutlined(body, skinPaint, kOutline, 0.9);
    // The belly, paler and wrinkled across.
    canvas.Fill(Ellipse({14.6, 27.6}, 5.0, 4.2), [&](Point p) {
        double fold = 0.5 + 0.5 * std::sin((p.y - 24) * 2.2);
        return belly.At(0.15 + 0.7 * BallLight(p, {14, 26}, 6, 6) + 0.15 * fold);
    });
    // Warts, purple and raised.
    for (Point w : {Point{7.6, 20.6}, Point{21.8, 17.8}, Point{20.4, 25.4}, Point{9.4, 27.8},
                    Point{16.8, 9.8}, Point{23.6, 22.6}}) {
        canvas.Fill(Circle(w, 1.15), [&, w](Point p) {
            return wart.At(0.85 - 0.35 * std::hypot(p.x - w.x + 0.4, p.y - w.y + 0.4));
        });
    }

    // Arms, in front of the body: long and knobbly, knuckles forward, with three claws on each
    // hand.
    for (double side : {-1.0, 1.0}) {
        auto at = [side](double dx, double y) { return Point{15 + side * dx, y}; };
        for (double claw : {-1.4, 0.0, 1.4})
            canvas.FillOutlined(Segment(at(12.4 + claw, 30.8), at(12.6 + claw * 1.6, 33.8), 1.0),
                                bonePaint, kOutline, 0.5);
        canvas.FillOutlined(Union({Polyline({at(9.4, 18.0), at(12.9, 23.0), at(12.4, 29.6)}, 2.8),
                                   Circle(at(12.9, 23.0), 1.8), Circle(at(12.4, 30.0), 2.0)}),
                            skinShaded(0.1), kOutline, 0.8);
    }

    // A heavy brow over eyes of two sizes.
    canvas.Fill(
        Polyline({{7.6, 12.6}, {10.4, 10.9}, {14.6, 12.0}, {17.0, 11.4}, {21.4, 12.0}}, 1.4),
        [&](Point p) { return skin.At(0.18 + 0.1 * BallLight(p, bodyCentre, 13, 17)); });
    const Point bigEye{11.3, 15.2}, smallEye{19.0, 14.2};
    for (auto [c, r] : {std::pair{bigEye, 3.0}, std::pair{smallEye, 1.9}}) {
        canvas.FillOutlined(
            Circle(c, r),
            [&, c, r](Point p) {
                double d = std::hypot(p.x - c.x + 0.6 * r, p.y - c.y + 0.6 * r) / (2 * r);
                return eye.At(1.0 - d);
            },
            kOutline, 0.8);
        // A slit pupil.
        canvas.Fill(Segment({c.x + 0.4, c.y - r * 0.6}, {c.x + 0.4, c.y + r * 0.6}, r * 0.55),
                    kOutline);
    }

    // The grin: a crooked dark mouth with jagged teeth top and bottom.
    const Shape mouth = Polygon({{7.4, 20.4},
                                 {12.0, 21.6},
                                 {18.0, 21.0},
                                 {22.4, 19.2},
                                 {21.0, 22.6},
                                 {15.6, 24.4},
                                 {10.2, 23.8}});
    canvas.FillOutlined(
        mouth, [&](Point p) { return flesh.At(0.12 + 0.02 * (p.y - 21)); }, kOutline, 0.7);
    for (double x : {9.6, 13.2, 17.0, 20.4})
        canvas.Fill(Polygon({{x - 1.1, 20.6}, {x + 1.1, 20.6}, {x + 0.1, 23.0}}), bonePaint);
    for (double x : {11.6, 15.4, 18.8})
        canvas.Fill(Polygon({{x - 1.0, 24.6}, {x + 1.0, 24.4}, {x - 0.2, 22.4}}), bonePaint);
    canvas.Fill(Ellipse({15.0, 23.4}, 2.2, 0.8), [&](Point) { return flesh.At(0.6); });

    canvas.OutlineSilhouette(kOutline);
    return canvas.ToBitmap(palette, 8);
}

}  // namespace sprite_art
