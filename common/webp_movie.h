#pragma once

#include <memory>
#include <string>

#include "common/movie_encoder.h"
#include "common/piece_writer.h"

// The largest frame side an animated WebP file can hold.
inline constexpr int kMaxWebPSide = 16383;

// An animated WebP encoder (libwebp: each frame encoded whole, lossless and exact, and added
// to a WebPMux container): every frame decodes to the very pixels it was given, and there are
// as many frames as were added, also where one equals the one before. The container keeps the
// encoded frames until Finish assembles the file, which then goes into out in pieces. Loops
// for ever. nullptr with a reason when the size is beyond the format or the encoder cannot be
// made.
std::unique_ptr<MovieEncoder> CreateWebPMovieEncoder(PieceWriter& out, int width, int height,
                                                     int fps, std::string& reason);
