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

    // Whether Patch can work: the file can be rewound (not a pipe or a device).
    bool CanPatch();
    // Overwrites count bytes at offset of what is already written (after Finish), for a header
    // whose fields are only known at the end, and goes back to the end; false when the file
    // cannot be rewound or the write fails.
    bool Patch(std::int64_t offset, const void* bytes, std::size_t count);

  private:
    bool WritePiece();

    File& file_;
    std::array<std::uint8_t, kPieceSize> piece_;
    std::size_t used_ = 0;
    bool failed_ = false;
};
