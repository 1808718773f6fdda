#pragma once

#include <memory>
#include <string>

#include "common/movie_encoder.h"
#include "common/picture_text.h"
#include "common/piece_writer.h"

// The largest frame side an animated WebP file can hold.
inline constexpr int kMaxWebPSide = 16383;

// An animated WebP encoder (libwebp: each frame encoded whole, lossless and exact): every frame
// decodes to the very pixels it was given, and there are as many frames as were added, also
// where one equals the one before. Each frame goes into out as it is encoded, so a recording
// holds one frame, not the film (where out cannot be rewound to complete the header, the
// encoded frames are kept until Finish). Loops for ever. nullptr with a reason when the size is
// beyond the format or the encoder cannot be made. A text with a keyword (the film's source) goes
// after the frames as the file's XMP metadata: an element named by the keyword (spaces as
// dashes) in the namespace urn:x-kt:source, holding the text.
std::unique_ptr<MovieEncoder> CreateWebPMovieEncoder(PieceWriter& out, int width, int height,
                                                     int fps, std::string& reason,
                                                     const PictureText& text = {});
