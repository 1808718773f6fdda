#pragma once

#include <string>

#include "tools/icon_art/drawing.h"

namespace icon_art {

// The drawing as a standalone SVG document of kSide x kSide user units.
std::string SvgText(const Drawing& drawing);

}  // namespace icon_art
