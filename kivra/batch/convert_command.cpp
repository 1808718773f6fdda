/*
 * Loads one picture and writes it out again, stopping with an exit code at the first stage that
 * fails.
 */
#include "kivra/batch/convert_command.h"

#include <ostream>

#include "common/memory_bitmap.h"
#include "common/picture_format.h"
#include "common/png_file.h"
#include "kivra/batch/batch_main.h"

int RunConvert(std::span<const std::string> args, std::ostream& err) {
    if (args.size() != 2) {
        err << "kivra-batch: convert takes two files: kivra-batch convert IN OUT\n";
        return kBatchBadOptions;
    }
    // keepLoadedSize: the bitmap takes the picture at its own size.
    MemoryBitmap picture;
    if (!picture.LoadFile(args[0]))
        return kBatchFailed;
    // Only OUT's name picks the format; IN always goes through the same loader, so "a.bmp b.PNG"
    // converts and "a.bmp b.bmp" rewrites.
    const bool saved = PictureFormatForName(args[1]) == PictureFormat::kPng
                           ? SavePngFile(args[1], picture.Picture())
                           : picture.SaveFile(args[1]);
    if (!saved)
        return kBatchFailed;
    return kBatchOk;
}
