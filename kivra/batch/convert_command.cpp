#include "kivra/batch/convert_command.h"

#include <ostream>

#include "common/memory_bitmap.h"
#include "common/picture_format.h"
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
    if (!SavePicture(args[1], picture.Picture()))
        return kBatchFailed;
    return kBatchOk;
}
