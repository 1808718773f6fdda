/*
 * Gathers bytes in a fixed buffer and writes it out whenever it fills. Callers must end with
 * Finish, or the last partial piece stays unwritten.
 */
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
