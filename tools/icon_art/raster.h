#pragma once

#include <vector>

#include "tools/icon_art/drawing.h"

namespace icon_art {

// The drawing as size x size RGBA pixels, row by row from the top. Edges are smoothed by the
// share of each pixel that lies inside, estimated from the shapes' signed distances.
std::vector<Rgba> Rasterize(const Drawing& drawing, int size);

}  // namespace icon_art
