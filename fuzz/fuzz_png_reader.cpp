// Any bytes as a PNG file, read the ways the programs read one: the decoder on its own
// (DecodePng, as a world file's embedded background is read) and a picture file by its content
// (ReadPicture, as a background file is read).
//
// Checked on every input: a refusal gives a reason and no picture; an acceptance gives a
// picture no larger than its bytes may announce, every pixel opaque, that the program's own
// encoder writes and reads back unchanged; and both readers agree.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/picture_format.h"
#include "common/png_file.h"
#include "fuzz/fuzz_pixels.h"
#include "fuzz/fuzz_support.h"
#include "platform/gfx/bitmap.h"
#include "platform/sys/file.h"

namespace {

// Pictures larger than this are only checked as far as their size: decoding a few megapixels
// on every such input would slow the run without testing anything more.
constexpr std::uint64_t kMaxCheckedPixels = std::uint64_t{1} << 16;

FUZZ_NOT_EXPLORED bool Opaque(const Bitmap& bitmap) {
    for (int y = 0; y < bitmap.Height(); ++y) {
        const Pixel32* row = bitmap.Row32(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            if ((row[x] >> 24) != 0xff)
                return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Sink();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietSink& sink = fuzz::Sink();
    sink.Reset();
    std::string reason;
    const std::unique_ptr<Bitmap> decoded = DecodePng(data, size, reason);
    if (!decoded) {
        FUZZ_CHECK(!reason.empty());
    } else {
        FUZZ_CHECK(decoded->Width() >= 1 && decoded->Height() >= 1 && decoded->BitCount() == 32);
        const std::uint64_t pixels =
            std::uint64_t(decoded->Width()) * static_cast<std::uint64_t>(decoded->Height());
        FUZZ_CHECK(pixels <= PngPixelBound(size));
        if (pixels <= kMaxCheckedPixels) {
            FUZZ_CHECK(Opaque(*decoded));
            std::vector<std::uint8_t> bytes;
            FUZZ_CHECK(EncodePng(*decoded, bytes, reason));
            const std::unique_ptr<Bitmap> again = DecodePng(bytes.data(), bytes.size(), reason);
            FUZZ_CHECK(again && fuzz::SamePixels(*again, *decoded));
        }
    }
    if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) {
        MemoryFile file(std::vector<std::uint8_t>(data, data + size));
        const std::unique_ptr<Bitmap> read = ReadPicture(file);
        FUZZ_CHECK((read != nullptr) == (decoded != nullptr));
        if (read)
            FUZZ_CHECK(fuzz::SamePixels(*read, *decoded));
        else
            FUZZ_CHECK(sink.warnings >= 1);
    }
    return 0;
}
