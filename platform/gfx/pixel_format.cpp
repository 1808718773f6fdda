/*
 * Matches colours to what a bitmap can store, by a linear search of the palette or a round trip
 * through its pixel format.
 */
#include "platform/gfx/pixel_format.h"

namespace pixel_format {

int NearestPaletteIndex(std::span<const Color> palette, Color c) {
    int best = 0;
    // Negative means no candidate yet, so the first entry is taken at any distance.
    std::int64_t bestDistance = -1;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const std::int64_t dr = ColorRed(palette[i]) - ColorRed(c);
        const std::int64_t dg = ColorGreen(palette[i]) - ColorGreen(c);
        const std::int64_t db = ColorBlue(palette[i]) - ColorBlue(c);
        const std::int64_t d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
            if (d == 0)
                break;
        }
    }
    return best;
}

Color NearestColor(const Bitmap& bitmap, Color c) {
    // In 16 bits a red of 100 narrows to 12 and widens back to 99.
    Encoder encode(bitmap);
    return Decode(encode(c), bitmap.BitCount(), bitmap.Palette());
}

}  // namespace pixel_format
