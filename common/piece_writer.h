#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/sys/file.h"

// The way the picture writers put bytes into a file: a header, then one row at a time as each
// row is made, gathered here into pieces of at most kPieceSize bytes. A save thus holds the
// picture and a row or two, never the whole file; any writer of a row-by-row format (BMP's
// rows, a PNG encoder's output) hands its bytes over the same way.
class PieceWriter {
  public:
    static constexpr std::size_t kPieceSize = 16384;

    explicit PieceWriter(File& file) : file_(file) {}
    PieceWriter(const PieceWriter&) = delete;
    PieceWriter& operator=(const PieceWriter&) = delete;

    // Adds bytes; false once a write to the file has failed (nothing more is written then).
    bool Append(const void* bytes, std::size_t count);
    // Writes what is gathered; false when this or any earlier write failed.
    bool Finish();
    bool Failed() const { return failed_; }

  private:
    bool WritePiece();

    File& file_;
    std::array<std::uint8_t, kPieceSize> piece_;
    std::size_t used_ = 0;
    bool failed_ = false;
};
