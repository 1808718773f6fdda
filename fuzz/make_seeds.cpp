// fuzz_make_seeds FOLDER: writes the seed files that the program's own writers make into
// FOLDER/fuzz_bmp_reader (BMP files of every depth the writer knows, RLE8 and RLE4 among
// them) and FOLDER/fuzz_clock_file (parameter files). The pictures are small and hold both
// runs and stretches of differing pixels, so that every kind of RLE record appears.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "common/bitmap_file.h"
#include "common/dib_conversion.h"
#include "common/random.h"
#include "platform/gfx/bitmap.h"
#include "platform/sys/file.h"
#include "tarvel/clock/clock_file.h"
#include "tarvel/clock/tarvel_clock.h"

namespace {

namespace fs = std::filesystem;

bool WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::unique_ptr<StdFile> file = StdFile::Create(path.string());
    return file && file->Write(bytes.data(), bytes.size()) && file->Close();
}

// Pixel (x, y) of the seed pattern as a palette index below `colors`: a run along the top
// row, a stripe of differing values, a single odd pixel.
int PatternIndex(int x, int y, int colors) {
    if (y == 0)
        return x < 5 ? 1 : x % colors;
    if (y == 1)
        return (x * 7 + 3) % colors;
    return (x == 2 && y == 2) ? colors - 1 : (y % 2);
}

std::unique_ptr<Bitmap> Picture(int bitCount, int width, int height) {
    std::unique_ptr<Bitmap> bitmap = Bitmap::Create(width, height, bitCount);
    const std::span<Color> palette = bitmap->Palette();
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = MakeColor(static_cast<int>(i * 37), static_cast<int>(255 - i * 11),
                               static_cast<int>(i * 5));
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap->Scanline(y);
        for (int x = 0; x < width; ++x) {
            if (bitCount <= 8) {
                const int colors = 1 << bitCount;
                const int index = PatternIndex(x, y, colors);
                const int perByte = 8 / bitCount;
                const int shift = (perByte - 1 - x % perByte) * bitCount;
                row[x / perByte] |= static_cast<std::uint8_t>(index << shift);
            } else {
                const Color c = MakeColor(PatternIndex(x, y, 256) * 9, x * 20, y * 40);
                // 32-bit pixels hold colours in the display layout; 16 and 24 bits take c as is.
                const std::uint32_t raw = bitCount == 32 ? ToPixel32(c) : c;
                const int bytes = bitCount / 8;
                for (int b = 0; b < bytes; ++b)
                    row[x * bytes + b] = static_cast<std::uint8_t>(raw >> (8 * b));
            }
        }
    }
    return bitmap;
}

bool WriteBmp(const fs::path& path, const Bitmap& bitmap, bool compress) {
    const std::unique_ptr<PackedDib> dib = BitmapToDIB(bitmap, compress);
    MemoryFile file;
    return dib && WriteBitmapFile(file, dib.get()) == 0 && WriteBytes(path, file.Bytes());
}

bool WriteClockFile(const fs::path& path, const TarvelClock& clock) {
    const std::string text = ClockFileText(clock);
    return WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds FOLDER\n");
        return 2;
    }
    const fs::path bmp = fs::path(argv[1]) / "fuzz_bmp_reader";
    const fs::path tvl = fs::path(argv[1]) / "fuzz_clock_file";
    fs::create_directories(bmp);
    fs::create_directories(tvl);

    bool ok = true;
    struct Seed {
        const char* name;
        int bitCount;
        bool compress;
    };
    const Seed seeds[] = {
        {"written-1bit.bmp", 1, true},   {"written-4bit-rle4.bmp", 4, true},
        {"written-4bit.bmp", 4, false},  {"written-8bit-rle8.bmp", 8, true},
        {"written-8bit.bmp", 8, false},  {"written-16bit.bmp", 16, true},
        {"written-24bit.bmp", 24, true}, {"written-32bit.bmp", 32, true},
    };
    for (const Seed& seed : seeds)
        ok = WriteBmp(bmp / seed.name, *Picture(seed.bitCount, 13, 5), seed.compress) && ok;
    // One file beyond a read piece of kBmpFilePieceSize bytes, so it is read in several.
    ok = WriteBmp(bmp / "written-32bit-two-pieces.bmp", *Picture(32, 70, 60), true) && ok;

    SeedRandom(1946);
    TarvelClock clock(5);
    ok = WriteClockFile(tvl / "default.TVL", clock) && ok;
    clock.ApplyPreset(4);  // Pentagon
    clock.SetTimeStep(0.02);
    ok = WriteClockFile(tvl / "pentagon.TVL", clock) && ok;
    clock.SetPenUpSpans({{0.5, 1.25}, {4.71238898, 5.5}});
    ok = WriteClockFile(tvl / "pentagon-lifted.TVL", clock) && ok;
    clock.SetPenUpSpans({});
    clock.SetHandCount(25);
    ok = WriteClockFile(tvl / "twenty-five-hands.TVL", clock) && ok;
    clock.SetHandCount(1);
    ok = WriteClockFile(tvl / "one-active-hand.TVL", clock) && ok;

    if (!ok) {
        std::fprintf(stderr, "fuzz_make_seeds: cannot write the seeds into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
