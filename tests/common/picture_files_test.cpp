// The PNG pictures and the WebP and GIF films, read back with the libraries' own decoders: the
// pixels are exactly the bitmap's (for GIF wherever a frame has at most 256 colours), and every
// failure keeps an earlier file and names the file and the reason.

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/bitmap_file.h"
#include "common/gif_movie.h"
#include "common/movie_file.h"
#include "common/movie_recording.h"
#include "common/piece_writer.h"
#include "common/png_file.h"
#include "common/progress_meter.h"
#include "common/webp_movie.h"
#include "common/write_file_replacing.h"
#include "platform/sys/file.h"
#include "platform/sys/warning_capture.h"
#include "tests/support/as_other_user.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/picture_decoders.h"
#include "tests/support/small_file_system.h"
#include "tests/support/temp_folder_test.h"

namespace {

namespace fs = std::filesystem;

// A small generator of our own, so the pictures are the same on every run.
struct Noise {
    // The whole state of the sequence; the same seed gives the same pictures, which lets a test
    // build an equal frame twice.
    std::uint32_t state;
    std::uint32_t Next() {
        // Unsigned arithmetic wraps at 2^32, which serves as the generator's modulus.
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped. The 24 bits left fill three colour channels: from state 0 the next state is
        // 1013904223 and the result is 3960563.
        return state >> 8;
    }
};

// A 32-bit picture whose colour of each pixel is drawn from `colors` colours (all 2^24 when 0).
std::unique_ptr<Bitmap> NoisyBitmap(int width, int height, std::uint32_t seed, int colors = 0) {
    std::unique_ptr<Bitmap> bitmap = Bitmap::Create(width, height, 32);
    Noise noise{seed};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t n = noise.Next();
            // With a limit, the draw becomes an index below `colors`: index 0 gives 0x102030 and
            // index 1 gives 0x112335. The limit is an upper bound only, since nothing makes each
            // index turn up in a small picture.
            const std::uint32_t c = colors > 0 ? (n % colors) * 0x010305u + 0x102030u : n;
            bitmap->Row32(y)[x] = kPixel32Opaque | (c & kPixel32ColorBits);
        }
    }
    return bitmap;
}

// Exactly `count` colours, each on at least one pixel, in a 64 x 64 picture.
std::unique_ptr<Bitmap> BitmapOfColors(int count) {
    std::unique_ptr<Bitmap> bitmap = Bitmap::Create(64, 64, 32);
    for (int i = 0; i < 64 * 64; ++i) {
        // Cycling through the indexes reaches each colour as long as count is between 1 and 4096,
        // the number of pixels; zero would divide by zero.
        const int c = i % count;
        // The first two channels hold the index in base 64, so no two indexes below 4096 share a
        // colour. Index 257 gives (4, 16, 3): 257 % 64 is 1, 257 / 64 is 4, and 771 % 256 is 3.
        bitmap->Row32(i / 64)[i % 64] = MakePixel32(c % 64 * 4, c / 64 % 64 * 4, c * 3 % 256);
    }
    return bitmap;
}

// An 8-bit picture with a palette of 256 colours, each index used.
std::unique_ptr<Bitmap> PaletteBitmap(int width, int height) {
    std::unique_ptr<Bitmap> bitmap = Bitmap::Create(width, height, 8);
    for (int i = 0; i < 256; ++i)
        bitmap->Palette()[i] = MakeColor(i, 255 - i, i * 7 % 256);
    for (int y = 0; y < height; ++y) {
        // The cast wraps at 256: in the 29 x 17 picture the last pixel is 28 * 13 + 16 * 5 = 444,
        // stored as index 188.
        for (int x = 0; x < width; ++x)
            bitmap->Scanline(y)[x] = static_cast<std::uint8_t>(x * 13 + y * 5);
    }
    return bitmap;
}

class PictureFilesTest : public TempFolderTest {};

// --- PNG ----------------------------------------------------------------------------------------

TEST_F(PictureFilesTest, APngHoldsEveryPixelOfTheBitmapAndOfItsBmp) {
    struct Case {
        const char* what;
        std::unique_ptr<Bitmap> bitmap;
    };
    Case cases[] = {
        {"32-bit, every colour, odd width", NoisyBitmap(37, 23, 1)},
        {"32-bit, one row", NoisyBitmap(301, 1, 2)},
        {"32-bit, one column", NoisyBitmap(1, 19, 3)},
        {"8-bit with a palette", PaletteBitmap(29, 17)},
    };
    // The cases share one file name, so from the second on each save also has to replace an
    // existing picture.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string png = Path("picture.png");
        WarningCapture warnings;
        ASSERT_TRUE(SavePngFile(png, c.bitmap.get()));
        EXPECT_TRUE(warnings.entries.empty());
        const std::optional<DecodedPicture> read = ReadPng(png);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, PictureOf(*c.bitmap));

        // The BMP of the same frame, read back by the programs' own reader, has the same pixels.
        MemoryFile bmp;
        ASSERT_EQ(SaveBitmapFile(bmp, *c.bitmap), 0);
        // Saving leaves the position behind the last byte written, so the reader needs the file
        // wound back first.
        bmp.Seek(0, File::SeekOrigin::Begin);
        const std::unique_ptr<Bitmap> loaded = LoadBitmapFile(bmp);
        ASSERT_NE(loaded, nullptr);
        // BMP rows are padded to four bytes: the 29 one-byte pixels of the palette picture take 32
        // bytes a row, and a reader that ignored this would shift each following row.
        EXPECT_EQ(*read, PictureOf(*loaded));
    }
    EXPECT_EQ(EntryCount(), 1u);  // no temporary left beside it
}

TEST_F(PictureFilesTest, APngOfAnAreaHoldsThatArea) {
    const std::unique_ptr<Bitmap> bitmap = NoisyBitmap(50, 40, 4);
    ASSERT_TRUE(SavePngFile(Path("part.png"), *bitmap, PixelRect{7, 3, 30, 40}));
    // The saver takes left, top, right and bottom, with right and bottom just outside the area,
    // while PictureOf takes a corner and a size: 30 - 7 = 23 wide and 40 - 3 = 37 high.
    EXPECT_EQ(ReadPng(Path("part.png")), PictureOf(*bitmap, 7, 3, 23, 37));

    // An area reaching outside is refused before anything is written.
    MemoryFile file;
    PieceWriter out(file);
    std::string reason;
    // The right edge of 51 is one past the picture's width of 50.
    EXPECT_FALSE(StreamPngFile(*bitmap, PixelRect{40, 0, 51, 10}, out, reason));
    EXPECT_EQ(reason, kNoPictureReason);
    // Left and right are both 5, so this area lies inside the picture but is empty, and is refused
    // as well.
    EXPECT_FALSE(StreamPngFile(*bitmap, PixelRect{5, 5, 5, 9}, out, reason));
    EXPECT_EQ(file.Length(), 0);
}

// The picture of a decoded bitmap, to compare with what was encoded.
std::vector<Pixel32> PixelsOf(const Bitmap& bitmap) {
    return PictureOf(bitmap).pixels;
}

// CRC-32 of PNG chunks (ISO 3309), for patching a chunk in a test file.
std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t count) {
    // Starting from all ones and inverting at the end are both part of the checksum; leaving out
    // either gives a value that a PNG reader rejects.
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        // The term in brackets is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is applied only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

TEST_F(PictureFilesTest, APngInMemoryDecodesToTheBitmapThatWasEncoded) {
    for (const auto& bitmap : {NoisyBitmap(37, 23, 5), NoisyBitmap(1, 1, 6), PaletteBitmap(9, 4)}) {
        std::vector<std::uint8_t> bytes;
        std::string reason;
        ASSERT_TRUE(EncodePng(*bitmap, bytes, reason)) << reason;
        const std::unique_ptr<Bitmap> decoded = DecodePng(bytes.data(), bytes.size(), reason);
        ASSERT_NE(decoded, nullptr) << reason;
        // Decoding gives 32 bits a pixel even for the 8-bit palette picture, so pictures are
        // compared by colour and not by stored bytes.
        EXPECT_EQ(decoded->BitCount(), 32);
        EXPECT_EQ(PictureOf(*decoded), PictureOf(*bitmap));
    }
}

// The canvas has no alpha: a transparent pixel is shown over white, a half-covered one halfway.
TEST_F(PictureFilesTest, ADecodedPngWithTransparencyIsShownOverWhite) {
    // Four pixels of red, green, blue and alpha: opaque red, fully transparent blue, black at
    // alpha 128 and an opaque green.
    const std::uint8_t rgba[] = {255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 128, 10, 200, 30, 255};
    png_image image;
    // libpng's simplified interface expects the control structure cleared and its version set
    // before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 4;
    image.height = 1;
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> bytes(1024);
    // Holds the buffer's capacity going in and the number of bytes written coming out, so decoding
    // below uses `size` and not bytes.size().
    png_alloc_size_t size = bytes.size();
    ASSERT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba, 0, nullptr));
    std::string reason;
    const std::unique_ptr<Bitmap> decoded = DecodePng(bytes.data(), size, reason);
    ASSERT_NE(decoded, nullptr) << reason;
    // The blue vanishes completely into white. The black pixel takes 255 * (255 - 128) / 255 = 127
    // in each channel, which is 0x7f.
    EXPECT_EQ(PixelsOf(*decoded),
              (std::vector<Pixel32>{0xffff0000u, 0xffffffffu, 0xff7f7f7fu, 0xff0ac81eu}));
}

TEST_F(PictureFilesTest, BytesThatAreNoPngOrTooLargeAPictureAreRefusedWithAReason) {
    std::vector<std::uint8_t> good;
    std::string reason;
    ASSERT_TRUE(EncodePng(*NoisyBitmap(8, 8, 7), good, reason));

    // The header of a 20000 x 20000 picture (400 megapixels), its chunk's CRC made right.
    std::vector<std::uint8_t> huge = good;
    for (int i : {16, 20}) {
        huge[i] = 0;
        huge[i + 1] = 0;
        huge[i + 2] = 20000 >> 8;
        huge[i + 3] = 20000 & 0xff;
    }
    const std::uint32_t crc = Crc32(&huge[12], 17);
    for (int k = 0; k < 4; ++k)
        huge[29 + k] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));

    // The same for 8192 x 8192 (64 megapixels, within what a picture may have): far more than
    // a file of a few hundred bytes can hold.
    std::vector<std::uint8_t> claims = good;
    for (int i : {16, 20}) {
        claims[i] = 0;
        claims[i + 1] = 0;
        claims[i + 2] = 8192 >> 8;
        claims[i + 3] = 8192 & 0xff;
    }
    const std::uint32_t claimsCrc = Crc32(&claims[12], 17);
    for (int k = 0; k < 4; ++k)
        claims[29 + k] = static_cast<std::uint8_t>(claimsCrc >> (24 - 8 * k));

    std::vector<std::uint8_t> cut(good.begin(), good.begin() + good.size() / 2);
    std::vector<std::uint8_t> damaged = good;
    damaged[good.size() / 2] ^= 0x55;  // inside the compressed rows: their CRC no longer holds
    const std::vector<std::uint8_t> text = {'n', 'o', ' ', 'p', 'n', 'g'};
    const struct {
        const char* what;
        const std::vector<std::uint8_t>& bytes;
        const char* reason;
    } cases[] = {
        {"no PNG", text, "PNG decoder: "},
        {"too large", huge, "the picture is larger than a picture can be"},
        {"more than the file holds", claims,
         "the file is too small for the size its picture claims (8192 x 8192 pixels)"},
        {"cut short", cut, "PNG decoder: "},
        {"damaged", damaged, "PNG decoder: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reason.clear();
        EXPECT_EQ(DecodePng(c.bytes.data(), c.bytes.size(), reason), nullptr);
        EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
        EXPECT_GT(reason.size(), std::string(c.reason).size() - 1);
    }
}

// --- Films --------------------------------------------------------------------------------------

struct Film {
    // The extension picks the format that MovieFile::Create writes, so it must agree with the
    // decoder in the next field.
    const char* name;
    std::optional<DecodedMovie> (*read)(const std::string&);
};
const Film kFilms[] = {{"film.webp", ReadWebPMovie}, {"film.gif", ReadGifMovie}};

TEST_F(PictureFilesTest, EveryFrameOfAFilmDecodesToItsPixels) {
    // Frames of few colours (GIF keeps them exactly too), a different picture each, cut from
    // a larger bitmap at an offset.
    std::vector<std::unique_ptr<Bitmap>> frames;
    // The colour limits run 40, 90, 140, 190, 240, all within the 256 a GIF frame can hold. The
    // seeds run from 10 to 14, and the last pair, 14 with 240, is what the repeated frame below
    // uses again.
    for (std::uint32_t i = 0; i < 5; ++i)
        frames.push_back(NoisyBitmap(48, 36, 10 + i, 40 + static_cast<int>(i) * 50));
    // A frame equal to the one before stays a frame of its own: a still stretch keeps its
    // frame count.
    frames.push_back(NoisyBitmap(48, 36, 14, 240));
    for (const Film& film : kFilms) {
        SCOPED_TRACE(film.name);
        const std::string path = Path(film.name);
        WarningCapture warnings;
        std::unique_ptr<MovieFile> movie = MovieFile::Create(path, 40, 30, 30);
        ASSERT_NE(movie, nullptr);
        // The 40 x 30 cut at (5, 4) ends at column 45 and row 34, inside the 48 x 36 bitmap, so a
        // wrong offset shows up as wrong pixels.
        for (const std::unique_ptr<Bitmap>& frame : frames)
            ASSERT_TRUE(movie->AddFrame(frame.get(), 5, 4));
        ASSERT_TRUE(movie->Finish());
        EXPECT_TRUE(warnings.entries.empty());

        const std::optional<DecodedMovie> read = film.read(path);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->width, 40);
        EXPECT_EQ(read->height, 30);
        // In both formats a loop count of 0 means the film repeats without end.
        EXPECT_EQ(read->loopCount, 0);
        ASSERT_EQ(read->frames.size(), frames.size());
        for (std::size_t i = 0; i < frames.size(); ++i)
            EXPECT_EQ(read->frames[i], PictureOf(*frames[i], 5, 4, 40, 30)) << "frame " << i;
        // 30 frames a second: each frame's start rounded from its exact time, so the whole
        // film lasts 6/30 s however the rounding falls.
        int total = 0;
        for (const int d : read->durations)
            total += d;
        // GIF counts in hundredths of a second and WebP in thousandths. GIF frame starts of 0, 3,
        // 7, 10, 13 and 17 with an end at 20 give delays of 3, 4, 3, 3, 4, 3; rounding each delay
        // by itself would give 6 * 3 = 18.
        EXPECT_EQ(total, std::string(film.name).ends_with(".gif") ? 20 : 200);
    }
}

// A WebP film goes to its file frame by frame, its header completed at the end; where the
// output cannot be rewound (a pipe) the frames wait for the end instead. Both give the same
// bytes, and that film decodes.
TEST_F(PictureFilesTest, AWebPFilmIsTheSameThroughAPipeAsInAFile) {
    // 37 x 23 frames of noise: encoded frames of odd and even lengths, which are padded.
    std::vector<std::unique_ptr<Bitmap>> frames;
    for (std::uint32_t i = 0; i < 4; ++i)
        frames.push_back(NoisyBitmap(37, 23, 3 + i, 60 + static_cast<int>(i) * 40));
    const auto write = [&](const std::string& path) {
        std::unique_ptr<MovieFile> movie = MovieFile::Create(path, 37, 23, 12);
        ASSERT_NE(movie, nullptr);
        for (const std::unique_ptr<Bitmap>& frame : frames)
            ASSERT_TRUE(movie->AddFrame(frame.get()));
        ASSERT_TRUE(movie->Finish());
    };
    const auto bytesOf = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    write(Path("file.webp"));
    const std::string pipe = Path("pipe.webp");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::string piped;
    std::thread reader([&] { piped = bytesOf(pipe); });
    write(pipe);
    reader.join();
    const std::string inFile = bytesOf(Path("file.webp"));
    EXPECT_EQ(piped, inFile);
    const std::optional<DecodedMovie> read = ReadWebPMovie(Path("file.webp"));
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->frames.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(read->frames[i], PictureOf(*frames[i], 0, 0, 37, 23)) << "frame " << i;
}

// The progress bar's text: the bar, the count, and once a rate is known the rate and the time
// left; counts outside 0 ... total are shown clamped.
TEST(ProgressLineTest, ShowsTheCountTheRateAndTheTimeLeft) {
    const struct {
        long long done, total;
        double seconds;
        const char* line;
    } cases[] = {
        {0, 1000, 0.0, "[--------------------] 0/1000 frames"},
        {500, 1000, 12.0, "[##########----------] 500/1000 frames   41.7/s   0:12 left"},
        {1000, 1000, 20.0, "[####################] 1000/1000 frames   50.0/s   0:00 left"},
        {1, 100000, 1.0, "[--------------------] 1/100000 frames   1.0/s   27:46:39 left"},
        {7, 5, 1.0, "[####################] 5/5 frames   5.0/s   0:00 left"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgressLine(c.done, c.total, c.seconds, "frames"), c.line);
}

TEST_F(PictureFilesTest, AGifFrameKeepsUpTo256ColoursExactlyAndApproximatesMore) {
    const std::string path = Path("film.gif");
    // The counts lie on both sides of 256, the most colours a GIF colour table can hold, with 4096
    // as a case far beyond it.
    const int counts[] = {1, 2, 255, 256, 257, 4096};
    std::unique_ptr<MovieFile> movie = MovieFile::Create(path, 64, 64, 10);
    ASSERT_NE(movie, nullptr);
    std::vector<std::unique_ptr<Bitmap>> frames;
    for (const int n : counts) {
        frames.push_back(BitmapOfColors(n));
        ASSERT_TRUE(movie->AddFrame(frames.back().get()));
    }
    ASSERT_TRUE(movie->Finish());
    const std::optional<DecodedMovie> read = ReadGifMovie(path);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->frames.size(), std::size(counts));
    for (std::size_t i = 0; i < std::size(counts); ++i) {
        SCOPED_TRACE(counts[i]);
        const DecodedPicture expected = PictureOf(*frames[i]);
        EXPECT_LE(read->tableSizes[i], 256);
        if (counts[i] <= 256) {
            EXPECT_EQ(read->frames[i], expected);
            continue;
        }
        // Without dithering each pixel takes a near colour of the table.
        int worst = 0;
        for (std::size_t p = 0; p < expected.pixels.size(); ++p) {
            // Shifts 0, 8 and 16 visit the three colour channels; the top byte, alpha, is left
            // out.
            for (int shift = 0; shift < 24; shift += 8) {
                const int a = static_cast<int>(expected.pixels[p] >> shift & 0xFF);
                const int b = static_cast<int>(read->frames[i].pixels[p] >> shift & 0xFF);
                worst = std::max(worst, std::abs(a - b));
            }
        }
        // More than 256 colours cannot all be in the table, so an error of zero would mean that
        // the frame was not what the test intended.
        EXPECT_GT(worst, 0);
        // One colour too many costs little, since merging neighbours such as (0, 0, 0) and (4, 0,
        // 3) is enough. With 4096 colours many must share an entry, so the bound is wider.
        EXPECT_LE(worst, counts[i] == 257 ? 8 : 40);
    }
}

TEST_F(PictureFilesTest, RecordMovieTakesAFrameEveryKSteps) {
    // The picture shows the number of steps taken so far in its one pixel.
    std::unique_ptr<Bitmap> bitmap = Bitmap::Create(1, 1, 32);
    int steps = 0;
    auto show = [&] { bitmap->Row32(0)[0] = MakePixel32(steps, 0, 0); };
    // The first frame is taken before any step, so the picture must already show zero.
    show();
    ASSERT_TRUE(RecordMovie(
        Path("count.webp"), MovieSettings{4, 3, 25}, [&] { return bitmap.get(); },
        [&] {
            ++steps;
            show();
            return true;
        }));
    // Four frames have three gaps of three steps each, and no step is run after the last frame.
    EXPECT_EQ(steps, 9);
    const std::optional<DecodedMovie> read = ReadWebPMovie(Path("count.webp"));
    ASSERT_TRUE(read.has_value());
    std::vector<Pixel32> shown;
    for (const DecodedPicture& frame : read->frames)
        shown.push_back(frame.pixels[0]);
    EXPECT_EQ(shown, (std::vector<Pixel32>{MakePixel32(0, 0, 0), MakePixel32(3, 0, 0),
                                           MakePixel32(6, 0, 0), MakePixel32(9, 0, 0)}));

    // A step that stops the run leaves no file.
    EXPECT_FALSE(RecordMovie(
        Path("stopped.gif"), MovieSettings{4, 3, 25}, [&] { return bitmap.get(); },
        [] { return false; }));
    // The first frame is taken before the step refuses, so the recording has to be given up after
    // it began.
    EXPECT_FALSE(fs::exists(Path("stopped.gif")));
    EXPECT_EQ(EntryCount(), 1u);
}

// A desktop program advances a recording in small slices: at most the steps it allows, or
// one frame, a call.
TEST_F(PictureFilesTest, ARecorderAdvancesByAtMostTheStepsAllowedOrOneFrame) {
    std::unique_ptr<Bitmap> bitmap = Bitmap::Create(4, 4, 32);
    int steps = 0;
    // The area is 2 wide and 3 high. The step callback counts its calls and returns true, so it
    // does not stop the run.
    std::unique_ptr<MovieRecorder> recorder = MovieRecorder::Start(
        Path("slices.gif"), MovieSettings{2, 5, 25}, [&] { return bitmap.get(); },
        PixelRect{1, 1, 3, 4}, [&] { return ++steps > 0; });
    ASSERT_NE(recorder, nullptr);
    struct Expected {
        int steps;
        int frames;
        MovieRecorder::State state;
    };
    // With 2 frames 5 steps apart and 2 steps allowed, the first call takes a frame, the next two
    // run 2 steps each, and the fourth runs the one step left and takes the last frame. A call
    // after the end changes nothing.
    const Expected after[] = {{0, 1, MovieRecorder::State::kRecording},
                              {2, 1, MovieRecorder::State::kRecording},
                              {4, 1, MovieRecorder::State::kRecording},
                              {5, 2, MovieRecorder::State::kDone},
                              {5, 2, MovieRecorder::State::kDone}};
    for (const Expected& e : after) {
        EXPECT_EQ(recorder->Advance(2), e.state);
        EXPECT_EQ(steps, e.steps);
        EXPECT_EQ(recorder->FramesTaken(), e.frames);
    }
    // The recorder still exists here: the film is complete once kDone is returned and does not
    // wait for the destructor.
    const std::optional<DecodedMovie> read = ReadGifMovie(Path("slices.gif"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->width, 2);
    EXPECT_EQ(read->height, 3);

    // An area outside the picture is refused at the start.
    WarningCapture warnings;
    EXPECT_EQ(MovieRecorder::Start(
                  Path("outside.gif"), MovieSettings{2, 5, 25}, [&] { return bitmap.get(); },
                  PixelRect{2, 2, 5, 3}, [] { return true; }),
              nullptr);
    EXPECT_EQ(warnings.entries.size(), 1u);
}

// --- Failures -----------------------------------------------------------------------------------

// Each writer on a 200 x 200 picture of every colour, far more than a few kilobytes in any of
// the formats.
struct Writer {
    // As with the films above, the extension decides the format, which is how one WriteFilm serves
    // two entries.
    const char* name;
    bool (*write)(const std::string& path, const Bitmap& bitmap);
};

bool WritePng(const std::string& path, const Bitmap& bitmap) {
    return SavePngFile(path, &bitmap);
}

bool WriteFilm(const std::string& path, const Bitmap& bitmap) {
    std::unique_ptr<MovieFile> movie = MovieFile::Create(path, bitmap.Width(), bitmap.Height(), 25);
    // The chain stops at the first failure and gives false for a null movie. On an early return
    // the unfinished film is destroyed, which also clears away its temporary file.
    return movie && movie->AddFrame(&bitmap) && movie->AddFrame(&bitmap) && movie->Finish();
}

const Writer kWriters[] = {
    {"picture.png", WritePng}, {"film.webp", WriteFilm}, {"film.gif", WriteFilm}};

TEST_F(PictureFilesTest, AWriteOnAFullDiskKeepsTheEarlierFileAndSaysWhy) {
    const std::unique_ptr<Bitmap> bitmap = NoisyBitmap(200, 200, 5);
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        const std::string path = Path(w.name);
        WriteWhole(path, "earlier");
        WarningCapture warnings;
        {
            // A limit on file size plays the full disk, so the error expected below is EFBIG and
            // not the ENOSPC of a real one. The inner block lifts the limit before the results are
            // looked at.
            FileSizeLimit disk(4096);
            ASSERT_TRUE(disk.Valid());
            EXPECT_FALSE(w.write(path, *bitmap));
        }
        // Comparing the whole list also proves that the failure is reported once, however many
        // writes were tried after it.
        EXPECT_EQ(warnings.entries,
                  (std::vector<WarningCapture::Entry>{
                      {std::string(kFileNotWrittenCaption),
                       FileNotWrittenText(path, SystemErrorText(EFBIG)), false}}));
        EXPECT_EQ(ReadWhole(path), "earlier");
        fs::remove(path);
    }
    EXPECT_EQ(EntryCount(), 0u);  // no temporary left
}

// Pictures saved over a file with two names on a disk that fills up part way: the earlier
// picture stays whole whenever the save fails.
TEST_F(PictureFilesTest, AFailedSaveOverAHardLinkKeepsTheEarlierPicture) {
    SmallFileSystem disk(64 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "needs the superuser, to mount a small file system";
    const std::unique_ptr<Bitmap> picture = NoisyBitmap(60, 40, 9);
    const auto bytesOf = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string earlier(5000, 'p');
    for (const char* name : {"picture.bmp", "picture.png"}) {
        SCOPED_TRACE(name);
        const bool png = std::string(name).ends_with(".png");
        const auto save = [&](const std::string& path) {
            return png ? SavePngFile(path, picture.get())
                       : SaveBitmapFileReplacing(
                             path, [&](File& file) { return SaveBitmapFile(file, *picture) == 0; });
        };
        ASSERT_TRUE(save(Path(name)));
        const std::string expected = bytesOf(Path(name));
        WarningCapture warnings;
        const FullDiskRun run = SaveOverAHardLinkAtEveryFreeSpace(disk, earlier, expected, save);
        EXPECT_GT(run.failed, 0);
        EXPECT_GT(run.saved, 0);
    }
}

TEST_F(PictureFilesTest, AWriteIntoAReadOnlyFolderKeepsTheEarlierFileAndSaysWhy) {
    const std::unique_ptr<Bitmap> bitmap = NoisyBitmap(20, 20, 6);
    // Opens the test's folder to other users, since the writes below may run as one who must be
    // able to reach `locked`.
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    fs::create_directory(dir_ / "locked");
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        const std::string earlier = Path(("locked/" + std::string(w.name)).c_str());
        const std::string fresh = Path(("locked/new-" + std::string(w.name)).c_str());
        WriteWhole(earlier, "earlier");
        ASSERT_EQ(chmod(earlier.c_str(), 0644), 0);
        // Locking comes after the earlier file is made, because a folder without write permission
        // takes no new entries.
        ASSERT_EQ(chmod(Path("locked").c_str(), 0555), 0);
        const std::string denied = FileNotWrittenText(earlier, SystemErrorText(EACCES));
        const std::string deniedNew = FileNotWrittenText(fresh, SystemErrorText(EACCES));
        // Permission bits do not bind the superuser, so the writes run where they do. An empty
        // result means that this could not be arranged; otherwise the outcome comes back as a
        // single bool.
        const std::optional<bool> refused = RunWherePermissionsBind([&] {
            WarningCapture warnings;
            // The second write runs only if the first was refused, so a first write that succeeds
            // is enough to fail the check.
            const bool wrote = w.write(earlier, *bitmap) || w.write(fresh, *bitmap);
            return !wrote && warnings.entries.size() == 2 && warnings.entries[0].text == denied &&
                   warnings.entries[1].text == deniedNew &&
                   warnings.entries[1].caption == kFileNotWrittenCaption;
        });
        // Unlocked before any check can leave the test, so that the folder can be emptied and the
        // next writer can put its own file there.
        ASSERT_EQ(chmod(Path("locked").c_str(), 0755), 0);
        if (!refused)
            GTEST_SKIP() << "cannot act as a user whom the folder's permissions bind";
        EXPECT_TRUE(*refused);
        EXPECT_EQ(ReadWhole(earlier), "earlier");
        // Just the earlier file may remain: neither the new name nor a temporary.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "locked"), fs::directory_iterator()),
                  1);
        fs::remove(earlier);
    }
}

TEST_F(PictureFilesTest, WhatCannotBeWrittenAtAllIsSaidWithItsName) {
    const std::unique_ptr<Bitmap> bitmap = NoisyBitmap(8, 8, 7);
    struct Case {
        std::string path;
        std::string reason;
        bool (*write)(const std::string&, const Bitmap&);
    };
    // Two paths lie in a folder that does not exist, one names a folder itself, and one has an
    // extension that is no film format. The reason is the system's own text except for the last.
    const Case cases[] = {
        {Path("missing/picture.png"), SystemErrorText(ENOENT), WritePng},
        {Path("missing/film.gif"), SystemErrorText(ENOENT), WriteFilm},
        {dir_.string() + "/", SystemErrorText(EISDIR), WritePng},
        {Path("film.avi"), "an animation is written as a .webp or a .gif file", WriteFilm},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        WarningCapture warnings;
        EXPECT_FALSE(c.write(c.path, *bitmap));
        ASSERT_EQ(warnings.entries.size(), 1u);
        EXPECT_EQ(warnings.entries[0].text, FileNotWrittenText(c.path, c.reason));
    }
    // A picture that is not there, or a frame of the wrong size.
    WarningCapture warnings;
    EXPECT_FALSE(SavePngFile(Path("none.png"), nullptr));
    std::unique_ptr<MovieFile> movie = MovieFile::Create(Path("film.webp"), 9, 8, 25);
    ASSERT_NE(movie, nullptr);
    // The film is 9 wide and the bitmap only 8, so the frame does not cover it.
    EXPECT_FALSE(movie->AddFrame(bitmap.get()));
    EXPECT_FALSE(movie->AddFrame(bitmap.get()));  // reported once
    // A refused frame spoils the film for good: finishing fails too, and without a warning of its
    // own.
    EXPECT_FALSE(movie->Finish());
    // One warning is for the missing picture and one for the film.
    EXPECT_EQ(warnings.entries.size(), 2u);
    EXPECT_EQ(warnings.entries[1].text, FileNotWrittenText(Path("film.webp"), kNoPictureReason));
    movie.reset();
    EXPECT_EQ(EntryCount(), 0u);
}

TEST_F(PictureFilesTest, FramesBeyondTheFormatAreRefusedBeforeAnyIsTaken) {
    WarningCapture warnings;
    // Each call breaks a single limit by one and keeps its other values small, so the refusal can
    // come only from that limit.
    EXPECT_EQ(MovieFile::Create(Path("wide.webp"), kMaxWebPSide + 1, 1, 25), nullptr);
    EXPECT_EQ(MovieFile::Create(Path("wide.gif"), 1, kMaxGifSide + 1, 25), nullptr);
    EXPECT_EQ(MovieFile::Create(Path("fast.gif"), 8, 8, kMaxMovieFps + 1), nullptr);
    EXPECT_EQ(warnings.entries.size(), 3u);
    EXPECT_EQ(EntryCount(), 0u);
}

TEST_F(PictureFilesTest, AFilmGivenUpBeforeItsEndLeavesTheEarlierFile) {
    const std::unique_ptr<Bitmap> bitmap = NoisyBitmap(16, 16, 8);
    for (const Film& film : kFilms) {
        SCOPED_TRACE(film.name);
        const std::string path = Path(film.name);
        WriteWhole(path, "earlier");
        std::unique_ptr<MovieFile> movie = MovieFile::Create(path, 16, 16, 25);
        ASSERT_NE(movie, nullptr);
        ASSERT_TRUE(movie->AddFrame(bitmap.get()));
        ASSERT_TRUE(movie->AddFrame(bitmap.get()));
        // Frames go to a temporary beside the target, so the earlier file stays whole until
        // Finish.
        EXPECT_EQ(EntryCount(), 2u);  // the earlier file and the temporary
        // Destroying the film without Finish gives it up: the temporary goes and the target is not
        // touched.
        movie.reset();
        EXPECT_EQ(ReadWhole(path), "earlier");
        EXPECT_EQ(EntryCount(), 1u);
        fs::remove(path);
    }
}

}  // namespace
