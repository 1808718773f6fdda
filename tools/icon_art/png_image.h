#pragma once

#include <cstdint>
#include <vector>

#include "tools/icon_art/drawing.h"

namespace icon_art {

// size x size RGBA pixels encoded as a PNG file's bytes; empty when the encoder fails.
std::vector<std::uint8_t> EncodePng(const std::vector<Rgba>& pixels, int size);

}  // namespace icon_art
