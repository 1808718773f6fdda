#include "common/piece_writer.h"

#include <algorithm>
#include <cstring>

bool PieceWriter::Append(const void* bytes, std::size_t count) {
    const auto* from = static_cast<const std::uint8_t*>(bytes);
    while (count > 0 && !failed_) {
        const std::size_t n = std::min(count, kPieceSize - used_);
        std::memcpy(piece_.data() + used_, from, n);
        used_ += n;
        from += n;
        count -= n;
        // Appending 20000 bytes to an empty buffer writes 16384 and keeps 3616.
        if (used_ == kPieceSize)
            WritePiece();
    }
    return !failed_;
}

bool PieceWriter::Finish() {
    if (used_ > 0 && !failed_)
        WritePiece();
    return !failed_;
}

bool PieceWriter::WritePiece() {
    failed_ = !file_.Write(piece_.data(), used_);
    used_ = 0;
    return !failed_;
}

bool PieceWriter::CanPatch() {
    return file_.Position() >= 0 && file_.Seek(0, File::SeekOrigin::Current);
}

bool PieceWriter::Patch(std::int64_t offset, const void* bytes, std::size_t count) {
    if (failed_ || used_ > 0)
        return false;
    const std::int64_t end = file_.Position();
    failed_ = end < 0 || !file_.Seek(offset, File::SeekOrigin::Begin) ||
              !file_.Write(bytes, count) || !file_.Seek(end, File::SeekOrigin::Begin);
    return !failed_;
}
