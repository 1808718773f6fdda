/*
 * Follows icon drawings through their outputs: the rasteriser is checked by covered area and
 * painting order, the PNG encoder by decoding its bytes with libpng, and the SVG writer by
 * searching its text. Small drawings made of one or two elements give results that can be worked
 * out by hand, while the PNG test uses the real icons.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tools/icon_art/drawing.h"
#include "tools/icon_art/png_image.h"
#include "tools/icon_art/raster.h"
#include "tools/icon_art/svg_text.h"

namespace icon_art {
namespace {

// The stroke stays at its transparent default, so the disc covers just the area of its radius.
Drawing OneDisc(Point centre, double radius, Rgba fill) {
    Element e;
    e.kind = Element::Kind::kCircle;
    e.points = {centre};
    e.radiusX = radius;
    e.fill = fill;
    return Drawing{{e}};
}

// Counts a partly covered pixel by its share: with an opaque fill, an edge pixel of alpha 51 adds
// 0.2, so the sum is the area in pixels.
double AlphaSum(const std::vector<Rgba>& pixels) {
    double sum = 0;
    for (const Rgba& p : pixels)
        sum += p.a / 255.0;
    return sum;
}

// The smoothed edge keeps a shape's area at every size: a disc of a quarter of the side
// covers pi r^2 pixels whether drawn at 16 or at 256 pixels.
TEST(IconRaster, DiscCoversItsAreaAtEverySize) {
    const Drawing disc = OneDisc({128, 128}, 64, {255, 0, 0, 255});
    for (int size : {16, 32, 256}) {
        // Radius in pixels: 64 * 16 / 256 = 4 at size 16, which expects about 50.3 pixels, give or
        // take 1.
        const double r = 64.0 * size / kSide;
        EXPECT_NEAR(AlphaSum(Rasterize(disc, size)), M_PI * r * r, 0.02 * M_PI * r * r) << size;
    }
}

TEST(IconRaster, LaterElementsCoverEarlierOnesAndTheOutsideStaysClear) {
    Drawing d = OneDisc({128, 128}, 100, {255, 0, 0, 255});
    d.elements.push_back(OneDisc({128, 128}, 20, {0, 0, 255, 255}).elements[0]);
    const std::vector<Rgba> pixels = Rasterize(d, 64);
    // At 64 pixels each pixel is 4 units wide, so pixel (32, 32) is sampled at (130, 130), inside
    // both discs. Column 8 of that row is sampled at x = 34, about 94 units from the centre:
    // beyond the small radius of 20 but within 100.
    const Rgba centre = pixels[32 * 64 + 32];
    EXPECT_EQ(centre.b, 255);
    EXPECT_EQ(centre.r, 0);
    EXPECT_EQ(pixels[32 * 64 + 8].r, 255);  // in the big disc only
    EXPECT_EQ(pixels[0].a, 0);              // the corner lies outside both
}

// Returns no pixels on failure. The sizes are written only once the header has been read, so the
// caller has to initialise them.
std::vector<Rgba> DecodePng(const std::vector<std::uint8_t>& bytes, int& width, int& height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    std::vector<Rgba> pixels;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return pixels;
    // Asks for four bytes a pixel in the order of Rgba's fields, so libpng can write straight into
    // the vector; the stride of 0 passed below means tightly packed rows.
    image.format = PNG_FORMAT_RGBA;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    pixels.resize(static_cast<std::size_t>(width) * height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        pixels.clear();
    return pixels;
}

// Both program icons survive the PNG file unchanged, alpha included.
TEST(IconPng, EncodedIconsDecodeToTheSamePixels) {
    for (Drawing (*draw)() : {KivraIcon, TarvelIcon}) {
        const std::vector<Rgba> pixels = Rasterize(draw(), 48);
        int width = 0, height = 0;
        const std::vector<Rgba> back = DecodePng(EncodePng(pixels, 48), width, height);
        ASSERT_EQ(width, 48);
        ASSERT_EQ(height, 48);
        // Stops the test here on a failed decode, since the loop below indexes both vectors with
        // the same i.
        ASSERT_EQ(back.size(), pixels.size());
        int differing = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i)
            differing += std::memcmp(&back[i], &pixels[i], sizeof(Rgba)) != 0;
        EXPECT_EQ(differing, 0);
        // The icon has a transparent margin and an opaque middle.
        EXPECT_EQ(pixels[0].a, 0);
        // Pixel (24, 24) is sampled at about (130.7, 130.7), well inside the opaque background box
        // of either icon.
        EXPECT_EQ(pixels[24 * 48 + 24].a, 255);
    }
}

// Covers a filled shape without a stroke and an open path without a fill. Whole numbers must come
// out without a decimal part, while 4.5 keeps its fraction.
TEST(IconSvg, WritesEveryElementWithItsPaint) {
    Drawing d = OneDisc({10, 20}, 5, {255, 128, 0, 255});
    Element path;
    path.kind = Element::Kind::kPath;
    path.points = {{1, 2}, {3, 4.5}};
    path.stroke = {0, 0, 0, 255};
    path.strokeWidth = 2;
    d.elements.push_back(path);
    const std::string svg = SvgText(d);
    EXPECT_NE(svg.find("viewBox=\"0 0 256 256\""), std::string::npos);
    EXPECT_NE(svg.find("<circle cx=\"10\" cy=\"20\" r=\"5\" fill=\"#ff8000\"/>"),
              std::string::npos);
    EXPECT_NE(svg.find("<polyline points=\"1,2 3,4.5\" fill=\"none\" stroke=\"#000000\" "
                       "stroke-width=\"2\""),
              std::string::npos);
}

}  // namespace
}  // namespace icon_art
