/*
 * Holds the one set of metrics the process uses, and derives a set for a given canvas size from
 * the headless defaults.
 */
#include "platform/sys/screen_metrics.h"

namespace {
ScreenMetrics g_metrics;
}

const ScreenMetrics& GetScreenMetrics() {
    return g_metrics;
}
void SetScreenMetrics(const ScreenMetrics& metrics) {
    g_metrics = metrics;
}

ScreenMetrics CanvasMetrics(int width, int height) {
    const ScreenMetrics headless;
    ScreenMetrics m = headless;
    // A 640 x 480 canvas gets a client of 640 x 499 (480 + 19) and a screen of 640 x 525 (499 +
    // 768 - 742).
    m.fullScreenClientWidth = width;
    m.fullScreenClientHeight = height + m.menuBarHeight;
    m.screenWidth = width + (headless.screenWidth - headless.fullScreenClientWidth);
    m.screenHeight =
        m.fullScreenClientHeight + (headless.screenHeight - headless.fullScreenClientHeight);
    return m;
}
