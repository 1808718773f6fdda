// The film encoders, built twice: once over the encoder libraries (giflib, libwebp) and once
// with the encoders the WebAssembly build carries instead. Both builds must write films that
// the libraries' own decoders read back to the very frames, and the GIF encoders must write
// the same bytes (the pinned hash holds in both builds).
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/movie_file.h"
#include "platform/sys/warning_capture.h"
#include "tests/support/fnv1a.h"
#include "tests/support/picture_decoders.h"
#include "tests/support/temp_folder_test.h"

namespace {

// A frame of `colors` colours in a pattern that changes with `seed`: runs, edges and noise,
// so that the encoders' tables, codes and code-size changes are all used.
std::unique_ptr<Bitmap> Frame(int width, int height, std::uint32_t seed, int colors) {
    std::unique_ptr<Bitmap> bitmap = Bitmap::Create(width, height, 32);
    std::uint32_t state = seed;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            const int c = (x / 7 + y / 5) % 3 == 0 ? static_cast<int>((state >> 8) % colors)
                                                   : (x + y + static_cast<int>(seed)) % colors;
            bitmap->Row32(y)[x] = MakePixel32(c * 37 % 256, c * 11 % 256, c * 5 % 256);
        }
    }
    return bitmap;
}

struct Case {
    const char* name;
    int width, height, fps;
    std::vector<int> colors;  // one frame each
};

const Case kCases[] = {
    {"one pixel", 1, 1, 10, {1, 1}},
    {"odd sides", 37, 23, 25, {2, 17, 200, 256}},
    {"a still stretch", 64, 48, 30, {90, 90, 90}},
    {"wide", 301, 7, 12, {255, 3}},
    {"a code table filled and cleared", 160, 120, 25, {256, 250}},
};

struct Format {
    const char* extension;
    std::optional<DecodedMovie> (*read)(const std::string&);
};
const Format kFormats[] = {{".gif", ReadGifMovie}, {".webp", ReadWebPMovie}};

class FilmEncodersTest : public TempFolderTest {
  protected:
    // Writes the case's film, each frame cut at (3, 2) out of a bitmap 5 pixels larger.
    std::string Write(const Case& c, const char* extension) {
        const std::string name = std::string("film") + extension;
        const std::string path = Path(name.c_str());
        WarningCapture warnings;
        std::unique_ptr<MovieFile> movie = MovieFile::Create(path, c.width, c.height, c.fps);
        EXPECT_NE(movie, nullptr);
        if (!movie)
            return path;
        std::uint32_t seed = 1;
        for (const int colors : c.colors)
            EXPECT_TRUE(
                movie->AddFrame(Frame(c.width + 5, c.height + 5, seed++, colors).get(), 3, 2));
        EXPECT_TRUE(movie->Finish());
        EXPECT_TRUE(warnings.entries.empty());
        return path;
    }
};

TEST_F(FilmEncodersTest, EveryFrameDecodesToItsPixels) {
    for (const Format& format : kFormats) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + format.extension);
            const std::optional<DecodedMovie> read = format.read(Write(c, format.extension));
            ASSERT_TRUE(read.has_value());
            EXPECT_EQ(read->width, c.width);
            EXPECT_EQ(read->height, c.height);
            ASSERT_EQ(read->frames.size(), c.colors.size());
            std::uint32_t seed = 1;
            for (std::size_t i = 0; i < c.colors.size(); ++i) {
                const std::unique_ptr<Bitmap> frame =
                    Frame(c.width + 5, c.height + 5, seed++, c.colors[i]);
                EXPECT_EQ(read->frames[i], PictureOf(*frame, 3, 2, c.width, c.height))
                    << "frame " << i;
            }
        }
    }
}

TEST_F(FilmEncodersTest, GifFilmsAreTheSameBytesInBothBuilds) {
    Fnv1a hash;
    for (const Case& c : kCases) {
        std::ifstream in(Write(c, ".gif"), std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        hash.AddBytes(bytes.data(), bytes.size());
    }
    EXPECT_EQ(hash.Value(), 14534168664013595259u);
}

}  // namespace
