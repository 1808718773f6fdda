#include "tarvel/session/tarvel_session.h"

#include "common/random.h"

namespace {

constexpr int kStartHands = 5;

// The generator is seeded before the clock draws its random hands.
TarvelClock SeededClock(std::optional<std::uint32_t> seed) {
    if (seed)
        SeedRandom(*seed);
    else
        SeedRandomFromTime();
    return TarvelClock(kStartHands);
}

}  // namespace

TarvelSession::TarvelSession(std::optional<std::uint32_t> seed, int width, int height)
    : clock(SeededClock(seed)), view(10.0, 8.0, 640, 480), canvas(kBlack) {
    clock.FitView(view);
    view.SetKeepAspect(1);
    view.SetPixelSize(width, height);
}

void TarvelSession::Tick() {
    clock.Project(view);
    if (clock.eraseOldImages)
        canvas.Clear();
    clock.Draw(canvas.DC(), view);
    clock.Step();
}

bool TarvelSession::ExportFigure(const std::string& path) const {
    return SaveClockFigure(path, clock, view, figureOptions);
}
