#pragma once

#include <memory>

#include "platform/gfx/bitmap.h"

// The clipboard, as far as the programs use it: one bitmap. The desktop programs install a
// sink backed by the system clipboard; the headless default keeps the bitmap in memory.

class ClipboardSink {
  public:
    virtual ~ClipboardSink() = default;
    // Empties the clipboard and puts the bitmap on it; the clipboard owns it from then on.
    virtual void PutBitmap(std::unique_ptr<Bitmap> bitmap) = 0;
    // The clipboard's bitmap, or nullptr; it stays the clipboard's. Valid until the next call.
    virtual const Bitmap* GetBitmap() = 0;
};

// nullptr restores the headless default. Returns the previous sink.
ClipboardSink* SetClipboardSink(ClipboardSink* sink);

void PutClipboardBitmap(std::unique_ptr<Bitmap> bitmap);
const Bitmap* GetClipboardBitmap();
