#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/packed_dib.h"
#include "common/piece_writer.h"
#include "platform/gfx/bitmap.h"
#include "platform/sys/file.h"

// BMP files: a 14-byte file header followed by a packed DIB, byte for byte.
//
//   offset  size  field       written                                   read
//   0       2     type        "BM"                                      must be "BM"
//   2       4     file size   block size + 14                           ignored
//   6       2+2   reserved    0                                         ignored
//   10      4     bits offset 14 + DibBits                              ignored
//   14      ...   packed DIB  the whole block                           the rest of the file
//
// The routines work on a file the caller has opened and will close, from its current position.
// Data move in pieces of at most kBmpFilePieceSize bytes. Every failure is shown with
// ShowWarning under the caption "QUILDDIB module" (texts in common/quilddib_messages.h).

inline constexpr std::size_t kBitmapFileHeaderSize = 14;
inline constexpr std::size_t kBmpFilePieceSize = 16384;
static_assert(kBmpFilePieceSize == PieceWriter::kPieceSize);
// The largest packed DIB read from a file: the rows of the largest bitmap at 32 bits a pixel,
// plus room for any header and colour table.
inline constexpr std::int64_t kMaxPackedDibSize = Bitmap::kMaxPixels * 4 + (std::int64_t{1} << 20);

// Reads a BMP file's packed DIB: everything after the file header to the end of the file. The
// block's contents are not checked here (DIBToBitmap does). nullptr after a warning when the
// header cannot be read or is not "BM", when the rest is larger than kMaxPackedDibSize or cannot
// be had, or when it cannot all be read.
std::unique_ptr<PackedDib> ReadBitmapFile(File& file);

// Writes the file header and the whole block. 0 on success; -1 after a warning for a null DIB
// (nothing written) or when the file takes fewer bytes than written.
int WriteBitmapFile(File& file, const PackedDib* dib);

// Reads the picture of a BMP file in the display format; nullptr when it cannot be read (with
// the warnings of ReadBitmapFile) or holds no picture (no warning). The cursor is the caller's:
// a ScopedWaitCursor where the user's action starts.
std::unique_ptr<Bitmap> LoadBitmapFile(File& file);

// Writes the bitmap as a BMP file, RLE-compressed at 4 and 8 bits: the bytes WriteBitmapFile
// writes of BitmapToDIB(bitmap, true), but row by row as they are made (StreamBitmapFile), so
// the save needs no second copy of the picture. The result and the warnings are
// WriteBitmapFile's; a bitmap that cannot be converted (none, no pixels, no memory) gives its
// null-DIB warning and -1. The cursor is the caller's, as for LoadBitmapFile.
int SaveBitmapFile(File& file, const Bitmap& bitmap);
int SaveBitmapFile(File& file, const Bitmap* bitmap);

// Writes a BMP file at path through `write`, replacing an earlier file whole or not at all: the
// bytes go to a temporary beside it, renamed into place only when `write` succeeded. Shows the
// module's warning when the file cannot be created or completed; `write` shows its own.
bool SaveBitmapFileReplacing(const std::string& path, const std::function<bool(File&)>& write);
