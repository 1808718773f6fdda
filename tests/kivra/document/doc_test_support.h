#pragma once

#include <memory>
#include <vector>

#include "kivra/document/document.h"
#include "kivra/resources/kivra_resources.h"
#include "kivra/sprites/sprite_pictures.h"
#include "platform/gfx/bitmap.h"
#include "platform/sys/screen_metrics.h"

// The seven embedded sprite pictures, loaded once for the whole test program, as the main
// frame holds them for every document.
inline const SpritePictureSet& SharedPictures() {
    static const std::unique_ptr<SpritePictureSet> set = [] {
        RegisterKivraResources();
        return std::make_unique<SpritePictureSet>();
    }();
    return *set;
}

// A small screen while it lives, so that a document's full-screen canvas is width x height.
class ScopedCanvasSize {
  public:
    ScopedCanvasSize(int width, int height) : saved_(GetScreenMetrics()) {
        ScreenMetrics metrics = saved_;
        metrics.fullScreenClientWidth = width;
        metrics.fullScreenClientHeight = height + metrics.menuBarHeight;
        SetScreenMetrics(metrics);
    }
    ~ScopedCanvasSize() { SetScreenMetrics(saved_); }
    ScopedCanvasSize(const ScopedCanvasSize&) = delete;
    ScopedCanvasSize& operator=(const ScopedCanvasSize&) = delete;

  private:
    ScreenMetrics saved_;
};

// The colour of every pixel of a 32-bit picture, row by row.
inline std::vector<Color> Pixels(const Bitmap& bitmap) {
    std::vector<Color> pixels;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            pixels.push_back(bitmap.PixelColor(x, y));
    return pixels;
}

// A view that counts its repaints.
class CountingView final : public DocumentView {
  public:
    void OnUpdate(DocumentView* sender) override {
        ++updates;
        lastSender = sender;
    }
    int updates = 0;
    DocumentView* lastSender = this;  // anything but the null the document passes
};
