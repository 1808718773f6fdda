// Any bytes as the text of a parameter file (*.TVL), applied to a new clock as Load applies
// a file it has read.
//
// Checked on every input: the clock keeps its invariants (counts, selection, trace, every hand
// field within its setter's range, pen-up spans the clock takes), a few steps run, and the text the
// clock then writes reads back into a copy of it to the very same text.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/random.h"
#include "fuzz/fuzz_support.h"
#include "tarvel/clock/clock_constants.h"
#include "tarvel/clock/clock_file.h"
#include "tarvel/clock/tarvel_clock.h"

namespace {

bool Within(double v, double lo, double hi) {
    return v >= lo && v <= hi;  // false for a value that is not a number
}

void CheckClock(const TarvelClock& clock) {
    FUZZ_CHECK(clock.capacity() >= 1 && clock.capacity() <= TarvelClock::kMaxHandCapacity);
    FUZZ_CHECK(clock.hands.size() == static_cast<std::size_t>(clock.capacity()));
    FUZZ_CHECK(clock.tips.size() == static_cast<std::size_t>(clock.capacity()));
    FUZZ_CHECK(clock.handCount >= 1 && clock.handCount <= clock.capacity());
    FUZZ_CHECK(clock.selectedHand >= 0 && clock.selectedHand < clock.handCount);
    FUZZ_CHECK(Within(clock.timeStep, 0.003, 6.0));
    FUZZ_CHECK(clock.markCapacity >= 1 && clock.markCapacity <= TarvelClock::kMaxMarkCapacity);
    FUZZ_CHECK(clock.markCount() >= 1 && clock.markCount() <= clock.markCapacity);
    FUZZ_CHECK(clock.marks.size() == static_cast<std::size_t>(clock.markCount()));
    for (const Hand& hand : clock.hands) {
        FUZZ_CHECK(Within(hand.length, -1000.0, 1000.0));
        FUZZ_CHECK(Within(hand.rate, -1000.0, 1000.0));
        FUZZ_CHECK(Within(hand.phase, -kClockTwoPi, kClockTwoPi));
    }
    FUZZ_CHECK(ArePenUpSpans(clock.penUpSpans));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Sink();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzz::Sink().Reset();
    SeedRandom(1946);
    TarvelClock clock(5);
    CheckClock(clock);

    ApplyClockFileText(clock, text);
    CheckClock(clock);
    // Only the trace can fail to get storage here, and that is reported as fatal.
    FUZZ_CHECK(fuzz::Sink().warnings == 0);
    for (int n = 0; n < 3; ++n)
        clock.Step();
    CheckClock(clock);

    const std::string written = ClockFileText(clock);
    TarvelClock copy = clock;
    ApplyClockFileText(copy, written);
    CheckClock(copy);
    FUZZ_CHECK(copy.capacity() == clock.capacity() && copy.handCount == clock.handCount);
    FUZZ_CHECK(copy.penUpSpans.size() == clock.penUpSpans.size());
    FUZZ_CHECK(ClockFileText(copy) == written);
    return 0;
}
