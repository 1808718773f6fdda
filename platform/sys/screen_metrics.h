#pragma once

// Sizes of the screen the programs size their full-screen canvases by, in pixels.
// The desktop programs fill them from the primary screen at start; the headless defaults are
// a 1024 x 768 screen whose maximised window client is 1024 x 742 with a 19-pixel menu bar,
// so a full-screen canvas (client less one menu bar) is 1024 x 723. The batch programs set
// them from their --size option.
struct ScreenMetrics {
    int screenWidth = 1024;  // whole screen
    int screenHeight = 768;
    int fullScreenClientWidth = 1024;  // client area of a maximised top-level window
    int fullScreenClientHeight = 742;
    int menuBarHeight = 19;
    int borderWidth = 1;
    int borderHeight = 1;
};

// The headless metrics with a full-screen canvas (a maximised client less one menu bar) of
// width x height and a screen larger by the headless margins: how the batch programs, the
// browser pages and the benchmarks size a document's canvas.
ScreenMetrics CanvasMetrics(int width, int height);

const ScreenMetrics& GetScreenMetrics();
void SetScreenMetrics(const ScreenMetrics& metrics);

// Sets the metrics while it lives and puts the earlier ones back afterwards (a batch run that
// sizes its canvases, a test).
class ScopedScreenMetrics {
  public:
    explicit ScopedScreenMetrics(const ScreenMetrics& metrics) : saved_(GetScreenMetrics()) {
        SetScreenMetrics(metrics);
    }
    ~ScopedScreenMetrics() { SetScreenMetrics(saved_); }
    ScopedScreenMetrics(const ScopedScreenMetrics&) = delete;
    ScopedScreenMetrics& operator=(const ScopedScreenMetrics&) = delete;

  private:
    ScreenMetrics saved_;
};
