#pragma once

#include <memory>
#include <string>

#include "common/movie_encoder.h"
#include "common/piece_writer.h"

// The largest frame side a GIF file can hold.
inline constexpr int kMaxGifSide = 65535;

// An animated GIF encoder (giflib): GIF89a, looping for ever, every frame whole with a colour
// table of its own (GifPalette: exact for frames of at most 256 colours, no dithering) and its
// delay in hundredths of a second. Frames go out as they come; nothing of earlier frames is
// kept. nullptr with a reason when the size is beyond the format or giflib cannot start.
std::unique_ptr<MovieEncoder> CreateGifMovieEncoder(PieceWriter& out, int width, int height,
                                                    int fps, std::string& reason);
