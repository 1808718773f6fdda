/*
 * Hands bitmaps to the installed sink, at first one that keeps a single bitmap in memory.
 */
#include "platform/sys/clipboard.h"

#include <utility>

namespace {

class HeadlessClipboard final : public ClipboardSink {
  public:
    // The bitmap held before is destroyed here, so pointers GetBitmap() gave for it dangle.
    // Putting null empties the clipboard.
    void PutBitmap(std::unique_ptr<Bitmap> bitmap) override { bitmap_ = std::move(bitmap); }
    const Bitmap* GetBitmap() override { return bitmap_.get(); }

  private:
    std::unique_ptr<Bitmap> bitmap_;
};

HeadlessClipboard g_headless;
ClipboardSink* g_sink = &g_headless;

}  // namespace

ClipboardSink* SetClipboardSink(ClipboardSink* sink) {
    ClipboardSink* previous = g_sink;
    // The in-memory bitmap survives while another sink is installed and is there again after a
    // reset.
    g_sink = sink ? sink : &g_headless;
    return previous;
}

void PutClipboardBitmap(std::unique_ptr<Bitmap> bitmap) {
    g_sink->PutBitmap(std::move(bitmap));
}
const Bitmap* GetClipboardBitmap() {
    return g_sink->GetBitmap();
}
