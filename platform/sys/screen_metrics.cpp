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
