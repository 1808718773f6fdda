// Any bytes as a BMP file, read the ways the programs read one: the BMP routines on their own
// (ReadBitmapFile, then DIBToBitmap), a background of fixed size (MemoryBitmap(colour), which
// stretches the picture over itself), a bitmap that takes the picture's size (MemoryBitmap())
// and a sprite (TransparentBitmap, with its key and mask steps).
//
// Checked on every input: a refusal is reported and leaves the bitmap as it was; an acceptance
// gives exactly the picture the header describes; a sprite ends up with its mask invariant; and
// a decoded picture written by the program's writer (uncompressed, RLE8 and RLE4) reads back
// unchanged.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "common/bitmap_file.h"
#include "common/dib_conversion.h"
#include "common/dib_layout.h"
#include "common/memory_bitmap.h"
#include "common/quilddib_messages.h"
#include "fuzz/fuzz_pixels.h"
#include "fuzz/fuzz_support.h"
#include "kivra/sprites/transparent_bitmap.h"
#include "platform/gfx/bitmap.h"
#include "platform/sys/file.h"
#include "platform/sys/screen_metrics.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Pictures larger than this are only checked as far as their layout. The reader accepts up to
// Bitmap::kMaxPixels (1 GiB of pixels, a sprite twice that with its mask), and an RLE file of a
// few bytes may announce a megapixel (kRlePixelAllowance); decoding those on every such input
// would make the run slow without testing anything more.
constexpr std::int64_t kMaxDecodedPixels = std::int64_t{1} << 16;

// A copy of a memory bitmap's pixels, to compare with after a refused load.
FUZZ_NOT_EXPLORED std::vector<Pixel32> PixelsOf(const MemoryBitmap& bitmap) {
    std::vector<Pixel32> pixels;
    const Bitmap* picture = bitmap.Picture();
    if (!picture)
        return pixels;
    const std::size_t width = static_cast<std::size_t>(picture->Width());
    pixels.resize(width * static_cast<std::size_t>(picture->Height()));
    for (int y = 0; y < picture->Height(); ++y)
        std::memcpy(pixels.data() + y * width, picture->Row32(y), width * sizeof(Pixel32));
    return pixels;
}

// The bitmap written as the program writes it, then read back.
std::unique_ptr<Bitmap> RoundTrip(const Bitmap& bitmap) {
    const std::unique_ptr<PackedDib> dib = BitmapToDIB(bitmap, true);
    FUZZ_CHECK(dib != nullptr);
    MemoryFile file;
    FUZZ_CHECK(WriteBitmapFile(file, dib.get()) == 0);
    FUZZ_CHECK(file.Seek(0, File::SeekOrigin::Begin));
    return LoadBitmapFile(file);
}

// Indices from the decoded pixels into `indexed`, and their colours into `expected`.
FUZZ_NOT_EXPLORED void FillIndexed(const Bitmap& decoded, Bitmap& indexed, Bitmap& expected) {
    const std::span<Color> palette = indexed.Palette();
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = MakeColor(static_cast<int>(i), static_cast<int>(255 - i), 7);
    const int bitCount = indexed.BitCount();
    const int mask = (1 << bitCount) - 1;
    for (int y = 0; y < decoded.Height(); ++y) {
        std::uint8_t* row = indexed.Scanline(y);
        Pixel32* colors = expected.Row32(y);
        const Pixel32* source = decoded.Row32(y);
        for (int x = 0; x < decoded.Width(); ++x) {
            const int index = static_cast<int>(source[x] ^ (source[x] >> 8)) & mask;
            if (bitCount == 8)
                row[x] = static_cast<std::uint8_t>(index);
            else
                row[x / 2] |= static_cast<std::uint8_t>(x % 2 ? index : index << 4);
            colors[x] = ToPixel32(palette[static_cast<std::size_t>(index)]);
        }
    }
}

// A palette picture of `bitCount` bits whose indices come from the decoded pixels, so that the
// RLE encoder meets whatever runs and literals the input makes.
void CheckPaletteRoundTrip(const Bitmap& decoded, int bitCount) {
    std::unique_ptr<Bitmap> indexed = Bitmap::Create(decoded.Width(), decoded.Height(), bitCount);
    std::unique_ptr<Bitmap> expected = Bitmap::Create(decoded.Width(), decoded.Height(), 32);
    FUZZ_CHECK(indexed && expected);
    FillIndexed(decoded, *indexed, *expected);
    const std::unique_ptr<Bitmap> back = RoundTrip(*indexed);
    FUZZ_CHECK(back != nullptr);
    FUZZ_CHECK(fuzz::SamePixels(*back, *expected));
}

// The BMP routines on their own; the decoded picture, or nullptr when it is refused.
std::unique_ptr<Bitmap> CheckRoutines(const Bytes& bytes, std::optional<DibLayout>& layout) {
    fuzz::QuietSink& sink = fuzz::Sink();
    sink.Reset();
    MemoryFile file(bytes);
    const std::unique_ptr<PackedDib> dib = ReadBitmapFile(file);
    if (!dib) {
        FUZZ_CHECK(sink.warnings == 1 && sink.lastCaption == kQuilddibCaption);
        return nullptr;
    }
    FUZZ_CHECK(sink.warnings == 0);
    FUZZ_CHECK(dib->Size() == bytes.size() - kBitmapFileHeaderSize);

    layout = ReadDibLayout(dib->Bytes());
    if (!layout) {
        FUZZ_CHECK(DIBToBitmap(*dib) == nullptr);
        return nullptr;
    }
    FUZZ_CHECK(layout->width >= 1 && layout->height >= 1);
    FUZZ_CHECK(std::int64_t{layout->width} * layout->height <= Bitmap::kMaxPixels);
    FUZZ_CHECK(layout->bitsAt >= 0 && layout->bitsSize >= 1);
    FUZZ_CHECK(layout->bitsAt + layout->bitsSize <= static_cast<std::int64_t>(dib->Size()));
    if (std::int64_t{layout->width} * layout->height > kMaxDecodedPixels)
        return nullptr;

    std::unique_ptr<Bitmap> bitmap = DIBToBitmap(*dib);
    FUZZ_CHECK(bitmap != nullptr);
    FUZZ_CHECK(bitmap->Width() == layout->width && bitmap->Height() == layout->height);
    FUZZ_CHECK(bitmap->BitCount() == 32);
    FUZZ_CHECK(sink.warnings == 0);
    return bitmap;
}

void CheckWriterRoundTrips(const Bitmap& decoded) {
    const std::unique_ptr<Bitmap> back = RoundTrip(decoded);
    FUZZ_CHECK(back != nullptr);
    FUZZ_CHECK(fuzz::SamePixels(*back, decoded));
    CheckPaletteRoundTrip(decoded, 8);
    CheckPaletteRoundTrip(decoded, 4);
}

// A failed load is reported, the loading box last, and changes nothing.
void CheckRefusal(const fuzz::QuietSink& sink) {
    FUZZ_CHECK(sink.warnings >= 1);
    FUZZ_CHECK(sink.lastCaption == kBitmapLoadCaption && sink.lastText == kBitmapLoadFileText);
}

// A background keeps its own size and takes the picture stretched over it.
void CheckBackground(const Bytes& bytes, const Bitmap* decoded) {
    fuzz::QuietSink& sink = fuzz::Sink();
    MemoryBitmap background(MakeColor(0, 0, 255));
    const std::vector<Pixel32> before = PixelsOf(background);
    const int width = background.Width();
    const int height = background.Height();
    sink.Reset();
    MemoryFile file(bytes);
    const bool loaded = background.ReadFrom(file);
    FUZZ_CHECK(loaded == (decoded != nullptr));
    FUZZ_CHECK(background.Width() == width && background.Height() == height);
    FUZZ_CHECK(background.Picture() && background.Picture()->Width() == width);
    if (!loaded) {
        CheckRefusal(sink);
        FUZZ_CHECK(PixelsOf(background) == before);
    }
}

// A bitmap that keeps loaded sizes becomes the picture.
void CheckKeepSize(const Bytes& bytes, const Bitmap* decoded) {
    fuzz::QuietSink& sink = fuzz::Sink();
    MemoryBitmap bitmap;
    bitmap.SetPixel(0, 0, MakeColor(1, 2, 3));
    sink.Reset();
    MemoryFile file(bytes);
    const bool loaded = bitmap.ReadFrom(file);
    FUZZ_CHECK(loaded == (decoded != nullptr));
    if (loaded) {
        FUZZ_CHECK(bitmap.Width() == decoded->Width() && bitmap.Height() == decoded->Height());
        FUZZ_CHECK(bitmap.Picture() && fuzz::SamePixels(*bitmap.Picture(), *decoded));
        FUZZ_CHECK(sink.warnings == 0);
    } else {
        CheckRefusal(sink);
        FUZZ_CHECK(bitmap.Width() == 1 && bitmap.Height() == 1);
        FUZZ_CHECK(bitmap.GetPixel(0, 0) == MakeColor(1, 2, 3));
    }
}

// Where the decoded picture holds the key, mask white and picture black; elsewhere mask black
// and the picture's own colour.
FUZZ_NOT_EXPLORED bool MaskedAsKeyed(const Bitmap& decoded, Color key, const Bitmap& picture,
                                     const Bitmap& mask) {
    if (mask.Width() != picture.Width() || mask.Height() != picture.Height() ||
        picture.Width() != decoded.Width() || picture.Height() != decoded.Height())
        return false;
    for (int y = 0; y < picture.Height(); ++y) {
        const Pixel32* original = decoded.Row32(y);
        const Pixel32* pixels = picture.Row32(y);
        const Pixel32* masks = mask.Row32(y);
        for (int x = 0; x < picture.Width(); ++x) {
            const bool keyed = original[x] == ToPixel32(key);
            if (masks[x] != (keyed ? kWhitePixel32 : kBlackPixel32) ||
                pixels[x] != (keyed ? kBlackPixel32 : original[x]))
                return false;
        }
    }
    return true;
}

// A sprite takes the picture, its corner pixel as the key, and a mask in register with it.
void CheckSprite(const Bytes& bytes, const Bitmap* decoded) {
    fuzz::QuietSink& sink = fuzz::Sink();
    TransparentBitmap sprite;
    sink.Reset();
    MemoryFile file(bytes);
    const bool loaded = sprite.ReadFrom(file);
    FUZZ_CHECK(loaded == (decoded != nullptr));
    if (!loaded) {
        CheckRefusal(sink);
        FUZZ_CHECK(sprite.Width() == 1 && sprite.Height() == 1 && sprite.color == kWhite);
        return;
    }
    FUZZ_CHECK(sink.warnings == 0);
    FUZZ_CHECK(sprite.Width() == decoded->Width() && sprite.Height() == decoded->Height());
    FUZZ_CHECK(sprite.color == decoded->PixelColor(0, 0));
    FUZZ_CHECK(sprite.mask && sprite.mask->Picture() && sprite.Picture());
    FUZZ_CHECK(MaskedAsKeyed(*decoded, sprite.color, *sprite.Picture(), *sprite.mask->Picture()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A small screen keeps the fixed-size background cheap to stretch into.
    ScreenMetrics metrics;
    metrics.fullScreenClientWidth = 37;
    metrics.fullScreenClientHeight = 42;
    metrics.menuBarHeight = 19;
    SetScreenMetrics(metrics);
    fuzz::Sink();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes bytes(data, data + size);
    std::optional<DibLayout> layout;
    const std::unique_ptr<Bitmap> decoded = CheckRoutines(bytes, layout);
    if (layout && !decoded)
        return 0;  // larger than is decoded here
    if (decoded)
        CheckWriterRoundTrips(*decoded);
    CheckBackground(bytes, decoded.get());
    CheckKeepSize(bytes, decoded.get());
    CheckSprite(bytes, decoded.get());
    return 0;
}
