#pragma once

#include "platform/gfx/color.h"

namespace sprite_art {

// The transparent key of every picture, palette index 0. Pure magenta appears in none of the
// figures, so no figure pixel turns transparent by accident.
constexpr Color kKeyColor = MakeColor(255, 0, 255);

}  // namespace sprite_art
