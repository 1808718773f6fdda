#pragma once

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
