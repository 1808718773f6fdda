#include "common/bitmap_file.h"

#include <algorithm>
#include <limits>

#include "common/dib_conversion.h"
#include "common/little_endian.h"
#include "common/piece_writer.h"
#include "common/quilddib_messages.h"
#include "platform/sys/replacing_file_writer.h"
#include "platform/sys/warning.h"

namespace {

void Warn(std::string_view text) {
    ShowWarning(kQuilddibCaption, text);
}

std::uint32_t Clamp32(std::int64_t v) {
    return static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(v, 0, std::numeric_limits<std::uint32_t>::max()));
}

// The bytes from the position to the end, the position left where it was; -1 when the file
// cannot tell.
std::int64_t BytesToEnd(File& file) {
    const std::int64_t position = file.Position();
    if (position < 0 || !file.Seek(0, File::SeekOrigin::End))
        return -1;
    const std::int64_t length = file.Position();
    if (!file.Seek(position, File::SeekOrigin::Begin) || length < 0)
        return -1;
    return std::max<std::int64_t>(length - position, 0);
}

}  // namespace

std::unique_ptr<PackedDib> ReadBitmapFile(File& file) {
    std::uint8_t header[kBitmapFileHeaderSize];
    if (file.Read(header, sizeof header) != sizeof header || header[0] != 'B' || header[1] != 'M') {
        Warn(kFileHeaderReadFailed);
        return nullptr;
    }
    // The block takes what follows the header, however long the file says it is.
    const std::int64_t size = BytesToEnd(file);
    if (size < 0) {
        Warn(kBmpFileReadFailed);
        return nullptr;
    }
    std::unique_ptr<PackedDib> dib;
    if (size <= kMaxPackedDibSize)
        dib = PackedDib::Allocate(static_cast<std::size_t>(size));
    if (!dib) {
        Warn(kPackedDibAllocFailed);
        return nullptr;
    }
    for (std::size_t done = 0; done < dib->Size();) {
        const std::size_t piece = std::min(kBmpFilePieceSize, dib->Size() - done);
        if (file.Read(dib->Data() + done, piece) != piece) {
            Warn(kBmpFileReadFailed);
            return nullptr;
        }
        done += piece;
    }
    return dib;
}

int WriteBitmapFile(File& file, const PackedDib* dib) {
    if (!dib) {
        Warn(kWriteDibLockFailed);
        return -1;
    }
    std::uint8_t header[kBitmapFileHeaderSize] = {'B', 'M'};
    StoreLe32(header + 2, Clamp32(static_cast<std::int64_t>(dib->Size()) + 14));
    StoreLe32(header + 10, Clamp32(14 + DibBits(*dib)));
    bool ok = file.Write(header, sizeof header);
    for (std::size_t done = 0; ok && done < dib->Size();) {
        const std::size_t piece = std::min(kBmpFilePieceSize, dib->Size() - done);
        ok = file.Write(dib->Data() + done, piece);
        done += piece;
    }
    if (!ok) {
        Warn(kBmpFileWriteFailed);
        return -1;
    }
    return 0;
}

std::unique_ptr<Bitmap> LoadBitmapFile(File& file) {
    const std::unique_ptr<PackedDib> dib = ReadBitmapFile(file);
    return DIBToBitmap(dib.get());
}

int SaveBitmapFile(File& file, const Bitmap& bitmap) {
    return SaveBitmapFile(file, &bitmap);
}

int SaveBitmapFile(File& file, const Bitmap* bitmap) {
    // The same file as WriteBitmapFile(file, BitmapToDIB(*bitmap, true)) with its warnings,
    // written as the rows are made instead of through a second copy of the picture.
    PieceWriter out(file);
    switch (bitmap ? StreamBitmapFile(*bitmap, out) : StreamResult::kNoPicture) {
        case StreamResult::kWritten:
            return 0;
        case StreamResult::kNoPicture:
            Warn(kWriteDibLockFailed);
            return -1;
        default:
            Warn(kBmpFileWriteFailed);
            return -1;
    }
}

bool SaveBitmapFileReplacing(const std::string& path, const std::function<bool(File&)>& write) {
    const std::unique_ptr<ReplacingFileWriter> file = ReplacingFileWriter::Create(path);
    if (!file) {
        ShowWarning(kQuilddibCaption, kCreateBitmapFileFailed);
        return false;
    }
    // Without a commit the writer removes what it wrote, and an earlier file stays whole.
    if (!write(*file))
        return false;
    if (!file->Commit()) {
        ShowWarning(kQuilddibCaption, kBmpFileWriteFailed);
        return false;
    }
    return true;
}
