// Any bytes as a picture or drawing that may keep its source as text, read the ways the programs
// read one: a PNG file's text chunks for either program's keyword, and a clock's text from a PNG
// picture or an SVG drawing.
//
// Checked on every input: a text found is no longer than the bound and, for a PNG file, stands
// in the input as it is (the chunks are read uncompressed); what a PNG file keeps is written
// into a new picture and read back the same; a drawing's text is no longer than the drawing.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/picture_text.h"
#include "common/png_file.h"
#include "fuzz/fuzz_support.h"
#include "platform/gfx/bitmap.h"
#include "platform/sys/file.h"
#include "tarvel/clock/clock_file.h"
#include "tarvel/clock/clock_svg.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Sink();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const std::string_view keyword : {kTarvelClockKeyword, kKivraWorldKeyword}) {
        const std::optional<std::string> found = ReadPngText(bytes, keyword);
        if (!found)
            continue;
        FUZZ_CHECK(StartsAsPng(bytes));
        FUZZ_CHECK(found->size() <= kMaxPictureTextBytes);
        FUZZ_CHECK(text.find(*found) != std::string_view::npos);
        // Written into a picture of its own, the text comes back unchanged (the writer takes
        // text without NULs, as the programs' sources are).
        if (found->find('\0') != std::string::npos)
            continue;
        const std::unique_ptr<Bitmap> picture = Bitmap::Create(2, 2, 32);
        FUZZ_CHECK(picture != nullptr);
        MemoryFile file;
        PieceWriter out(file);
        std::string reason;
        FUZZ_CHECK(StreamPngFile(*picture, PixelRect{0, 0, 2, 2}, out, reason,
                                 PictureText{keyword, *found}));
        FUZZ_CHECK(ReadPngText(file.Bytes(), keyword) == found);
    }
    if (const std::optional<std::string> clock = ClockTextOfPicture(text)) {
        FUZZ_CHECK(clock->size() <= size);
        if (StartsAsXml(text))
            FUZZ_CHECK(ClockTextOfSvg(text) == clock);
    }
    return 0;
}
