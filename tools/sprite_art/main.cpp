// sprite-art OUTDIR: draws the seven critter pictures of kivra and writes them into OUTDIR as
// EARTH.BMP, SUN.BMP, FACE.BMP, GNARLY.BMP, SPRING.BMP, BUM.BMP and UFO.BMP.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

#include "common/bitmap_file.h"
#include "common/dib_conversion.h"
#include "platform/sys/replacing_file_writer.h"
#include "tools/sprite_art/palette.h"
#include "tools/sprite_art/pictures.h"

namespace {

using sprite_art::kKeyColor;
using sprite_art::PictureEntry;

// A drawing mistake caught before anything is written: the loader takes the key from pixel
// (0, 0), so that pixel must be the key, and no other palette entry may share its colour.
bool CheckPicture(const PictureEntry& entry, const Bitmap* bitmap) {
    if (bitmap == nullptr) {
        std::fprintf(stderr, "sprite-art: %s: cannot make the bitmap\n", entry.name);
        return false;
    }
    if (bitmap->Width() != entry.width || bitmap->Height() != entry.height ||
        bitmap->BitCount() != entry.bitCount) {
        std::fprintf(stderr, "sprite-art: %s: drawn as %dx%d, %d bits\n", entry.name,
                     bitmap->Width(), bitmap->Height(), bitmap->BitCount());
        return false;
    }
    if (bitmap->PixelColor(0, 0) != kKeyColor) {
        std::fprintf(stderr, "sprite-art: %s: pixel (0, 0) is not the key colour\n", entry.name);
        return false;
    }
    auto palette = bitmap->Palette();
    for (std::size_t i = 1; i < palette.size(); ++i) {
        if (palette[i] == kKeyColor) {
            std::fprintf(stderr, "sprite-art: %s: palette entry %zu is the key colour\n",
                         entry.name, i);
            return false;
        }
    }
    return true;
}

// Written uncompressed, so that every BMP reader shows the pictures, and through a temporary
// file renamed into place, so that a failed run leaves the previous picture as it was.
bool WritePicture(const std::string& path, const Bitmap& bitmap) {
    std::unique_ptr<PackedDib> dib = BitmapToDIB(bitmap, false);
    std::unique_ptr<ReplacingFileWriter> file = ReplacingFileWriter::Create(path);
    if (dib == nullptr || file == nullptr || WriteBitmapFile(*file, dib.get()) != 0 ||
        !file->Commit()) {
        std::fprintf(stderr, "sprite-art: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sprite-art OUTDIR\n");
        return 2;
    }
    const std::string outDir = argv[1];
    for (const PictureEntry& entry : sprite_art::kPictures) {
        std::unique_ptr<Bitmap> bitmap = entry.draw();
        if (!CheckPicture(entry, bitmap.get()))
            return 1;
        const std::string path = outDir + "/" + entry.name + ".BMP";
        if (!WritePicture(path, *bitmap))
            return 1;
    }
    return 0;
}
