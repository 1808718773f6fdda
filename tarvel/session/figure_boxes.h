#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/pixel_rect.h"

class TarvelClock;
class WorldWindow;

// Rectangles of the canvas (width x height pixels, each clipped to it) that hold every pixel
// the clock's Draw paints over the trace in its display style, from the window positions of
// the last Project: each hand's segment with its pen's reach, or each pie's or disk's box as
// Draw converts it, plus the thin chain over the disks. Replaces boxes' contents; allocates
// only when there are more boxes than ever before.
void CollectFigureBoxes(const TarvelClock& clock, const WorldWindow& view, int width, int height,
                        std::vector<PixelRect>& boxes);

// The pixels a line between two window positions can take when drawn with a pen penWidth wide:
// their box widened by the pen on every side, clipped to width x height (empty when nothing of
// it is on the canvas).
PixelRect PenReach(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, int penWidth,
                   int width, int height);
