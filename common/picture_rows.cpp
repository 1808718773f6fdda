#include "common/picture_rows.h"

bool AreaInside(const Bitmap& bitmap, const PixelRect& area) {
    return !area.IsEmpty() && area.left >= 0 && area.top >= 0 && area.right <= bitmap.Width() &&
           area.bottom <= bitmap.Height();
}

void ReadRow32(const Bitmap& bitmap, int x, int y, int count, Pixel32* out) {
    if (bitmap.BitCount() == 32) {
        // The top byte is opaque in every display pixel; set here all the same, since the
        // animation formats read it as alpha.
        const Pixel32* row = bitmap.Row32(y) + x;
        for (int i = 0; i < count; ++i)
            out[i] = row[i] | kPixel32Opaque;
        return;
    }
    for (int i = 0; i < count; ++i)
        out[i] = ToPixel32(bitmap.PixelColor(x + i, y));
}
