#pragma once

#include <cstdint>

#include "common/screen_canvas.h"
#include "platform/gfx/dc.h"

// The session's canvas: the screen canvas, counting every chance anyone other than the
// session's tick had to change its pixels or its drawing state (a Clear, or the drawing
// context handed out for writing). A tick that repaints only what moved relies on the canvas
// holding exactly its previous frame; a changed count tells it to paint the whole frame. So it
// is handed on as itself, or as a const ScreenCanvas: through a plain ScreenCanvas reference a
// Clear would go uncounted.
class SessionCanvas : public ScreenCanvas {
  public:
    using ScreenCanvas::ScreenCanvas;

    void Clear() {
        ++changes_;
        ScreenCanvas::Clear();
    }
    bool ResizeToScreen() {
        ++changes_;
        return ScreenCanvas::ResizeToScreen();
    }
    Dc& DC() {
        ++changes_;
        return ScreenCanvas::DC();
    }
    const Dc& DC() const { return ScreenCanvas::DC(); }

    std::uint64_t Changes() const { return changes_; }

  private:
    std::uint64_t changes_ = 0;
};
