#include "common/progress_meter.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <utility>

namespace {

std::atomic<bool> g_show{false};

constexpr int kBarWidth = 20;
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

std::string Duration(double seconds) {
    const long long s = static_cast<long long>(seconds + 0.5);
    char text[32];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
    return text;
}

}  // namespace

void ProgressMeter::ShowOnTerminal(bool show) {
    g_show.store(show);
}

bool ProgressMeter::Shown() {
    return g_show.load();
}

std::string ProgressLine(long long done, long long total, double elapsedSeconds,
                         const std::string& unit) {
    done = std::clamp(done, 0LL, std::max(total, 0LL));
    const int filled = total > 0 ? static_cast<int>(done * kBarWidth / total) : kBarWidth;
    std::string line = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                       std::string(static_cast<std::size_t>(kBarWidth - filled), '-') + "] ";
    char text[96];
    std::snprintf(text, sizeof text, "%lld/%lld %s", done, total, unit.c_str());
    line += text;
    if (done > 0 && elapsedSeconds > 0) {
        const double rate = static_cast<double>(done) / elapsedSeconds;
        std::snprintf(text, sizeof text, "   %.1f/s   ", rate);
        line += text;
        line += Duration(static_cast<double>(total - done) / rate) + " left";
    }
    return line;
}

ProgressMeter::ProgressMeter(long long total, std::string unit)
    : total_(total), unit_(std::move(unit)), start_(Clock::now()), shown_(Shown()) {}

ProgressMeter::~ProgressMeter() {
    Finish();
}

void ProgressMeter::Update(long long done) {
    if (!shown_)
        return;
    const Clock::time_point now = Clock::now();
    if (anyDrawn_ && now - drawn_ < kRedrawInterval && done < total_)
        return;
    drawn_ = now;
    anyDrawn_ = true;
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    // Carriage return and erase-to-end-of-line redraw the bar in place.
    std::fprintf(stderr, "\r%s\x1b[K", ProgressLine(done, total_, elapsed, unit_).c_str());
    std::fflush(stderr);
}

void ProgressMeter::Finish() {
    if (anyDrawn_) {
        std::fprintf(stderr, "\r\x1b[K");
        std::fflush(stderr);
        anyDrawn_ = false;
    }
    shown_ = false;
}
