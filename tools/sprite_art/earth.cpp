// EARTH: a blue-green globe seen over the Atlantic, lit from the upper left.

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/sprite_art/canvas.h"
#include "tools/sprite_art/palette.h"
#include "tools/sprite_art/pictures.h"

namespace sprite_art {

namespace {

// The values are positions in kPalette, so both lists must keep the same order; starting at 1
// leaves index 0 to the key colour.
enum : int {
    kOutline = 1,
    kSea0,  // darkest
    kSea1,
    kSea2,
    kSea3,
    kSea4,  // lightest
    kLand0,
    kLand1,
    kLand2,
    kLand3,
    kIceShade,
    kIce,
    kCloudShade,
    kCloud,
    kGlint,
};

constexpr std::array<Color, 16> kPalette = {
    kKeyColor,
    MakeColor(10, 20, 56),     // outline
    MakeColor(18, 44, 112),    // sea, darkest
    MakeColor(26, 78, 164),    //
    MakeColor(40, 118, 208),   //
    MakeColor(74, 162, 236),   //
    MakeColor(150, 210, 250),  // sea, lightest
    MakeColor(22, 86, 46),     // land, darkest
    MakeColor(44, 136, 58),    //
    MakeColor(98, 184, 74),    //
    MakeColor(168, 222, 112),  // land, lightest
    MakeColor(168, 190, 214),  // ice in shade
    MakeColor(236, 244, 252),  // ice
    MakeColor(196, 214, 234),  // cloud in shade
    MakeColor(252, 253, 255),  // cloud
    MakeColor(255, 255, 255),  // glint
};

// Continents as rough outlines in degrees (longitude east, latitude north).
struct Map {
    // Points here are longitude and latitude, not pixels, and a negative result means inside. No
    // land polygon crosses the 180 degree meridian, so no outline has to wrap.
    Shape land = Union({
        Polygon({{-165, 65}, {-140, 70}, {-100, 72}, {-80, 70},  {-62, 58},  {-55, 50},  {-66, 44},
                 {-75, 37},  {-80, 30},  {-81, 25},  {-90, 29},  {-97, 26},  {-97, 19},  {-88, 15},
                 {-83, 9},   {-78, 7},   {-92, 14},  {-105, 20}, {-112, 29}, {-118, 34}, {-124, 40},
                 {-125, 48}, {-135, 57}, {-150, 60}, {-165, 59}}),
        Polygon({{-56, 60}, {-44, 59}, {-20, 70}, {-18, 81}, {-60, 83}, {-72, 77}}),
        Polygon({{-78, 8},
                 {-60, 10},
                 {-50, 1},
                 {-35, -6},
                 {-39, -16},
                 {-48, -26},
                 {-58, -38},
                 {-65, -46},
                 {-70, -55},
                 {-75, -50},
                 {-72, -30},
                 {-71, -18},
                 {-81, -6},
                 {-80, 1}}),
        Polygon({{-17, 14}, {-17, 21}, {-10, 30}, {-6, 36}, {10, 37},  {20, 32},  {32, 31},
                 {35, 28},  {43, 12},  {51, 12},  {42, -2}, {40, -15}, {35, -25}, {20, -35},
                 {17, -29}, {12, -15}, {9, -2},   {8, 4},   {-8, 4},   {-14, 9}}),
        Polygon({{-10, 36},
                 {-9, 43},
                 {-1, 44},
                 {-4, 48},
                 {5, 52},
                 {8, 56},
                 {5, 58},
                 {10, 63},
                 {20, 70},
                 {30, 71},
                 {42, 67},
                 {40, 45},
                 {28, 41},
                 {24, 36},
                 {15, 38},
                 {12, 44},
                 {5, 43},
                 {0, 39},
                 {-5, 36}}),
        Polygon({{-8, 50}, {-6, 58}, {-2, 58}, {0, 51}}),
    });
    Shape ice = Union({
        Box({-180, 74}, {180, 90}),
        Box({-180, -90}, {180, -66}),
    });
    Shape clouds = Union({
        Ellipse({-58, 38}, 16, 3.5),
        Ellipse({-30, 48}, 13, 3),
        Ellipse({-30, -6}, 10, 3),
        Ellipse({-5, -32}, 18, 3.2),
        Ellipse({-95, -20}, 14, 3),
    });
};

}  // namespace

// Projects backwards: for each covered pixel it finds the point of the sphere seen there, turns it
// into longitude and latitude, and looks those up in the map. The glint and the outline come last
// because both depend on the finished globe.
std::unique_ptr<Bitmap> DrawEarth() {
    Canvas canvas(30, 32);
    const Point centre{15, 16};
    const double radius = 13.6;
    const Map map;
    // The globe faces longitude -38 and leans its north pole a little towards the viewer.
    const double facing = -38 * kPi / 180, tilt = 18 * kPi / 180;

    auto surface = [&](Point p) -> int {
        double nx = (p.x - centre.x) / radius, ny = -(p.y - centre.y) / radius;
        // Edge pixels can have centres just outside the disc; capping at 1 puts them on the rim
        // and keeps the square root real.
        double r2 = std::min(nx * nx + ny * ny, 1.0);
        double nz = std::sqrt(1 - r2);
        // Turns the sphere about its horizontal axis. At the disc's centre ny is 0 and nz is 1, so
        // y is the sine of 18 degrees and the globe shows latitude 18, longitude -38 there.
        double y = ny * std::cos(tilt) + nz * std::sin(tilt);
        double z = -ny * std::sin(tilt) + nz * std::cos(tilt);
        double lon = (std::atan2(nx, z) + facing) * 180 / kPi;
        double lat = std::asin(std::clamp(y, -1.0, 1.0)) * 180 / kPi;
        // Adding facing shifts the range of atan2 to -218 to 142, so only the low end can leave
        // the map: -200 becomes 160. A positive facing would need a wrap at the top instead.
        if (lon < -180)
            lon += 360;
        Point m{lon, lat};

        double light = BallLight(p, centre, radius, radius);
        static constexpr int kSea[] = {kSea0, kSea1, kSea2, kSea3, kSea4};
        static constexpr int kLand[] = {kLand0, kLand1, kLand2, kLand3};
        // The first match wins: clouds cover everything, and ice from 74 degrees north hides the
        // top of the land outline that reaches 83.
        if (map.clouds(m) < 0)
            return light > 0.45 ? kCloud : kCloudShade;
        if (map.ice(m) < 0)
            return light > 0.35 ? kIce : kIceShade;
        if (map.land(m) < 0)
            return DitherRamp(kLand, light * 1.05, p);
        // At the disc's centre light is about 0.67, so sea there dithers between kSea2 and kSea3,
        // mostly kSea3.
        return DitherRamp(kSea, light, p);
    };
    // The globe spans 1.4 to 28.6 across and 2.4 to 29.6 down, which leaves the silhouette outline
    // a pixel of room on every side.
    canvas.Fill(Circle(centre, radius), surface);
    // A soft glint on the sea where the light strikes.
    canvas.Recolor(Ellipse({10.2, 10.4}, 2.6, 1.9), std::array<int, 2>{kSea4, kSea3}, Solid(kGlint),
                   0.5);
    canvas.OutlineSilhouette(kOutline);
    return canvas.ToBitmap(kPalette, 4);
}

}  // namespace sprite_art
