#include "tarvel/clock/hand.h"

#include "tarvel/clock/clock_constants.h"
#include "tarvel/clock/clock_random.h"

namespace {

// A colour with one bright channel (128 ... 255) and two others that are each either off or
// anywhere in 0 ... 255. The display shows every colour as drawn, so no nearest-colour
// mapping follows.
Color RandomHandColor() {
    const int bright = static_cast<int>(RandomBelow(3));
    int channels[3] = {0, 0, 0};
    for (int c = 0; c < 3; ++c) {
        if (c == bright)
            continue;
        channels[c] = RandomBelow(2) != 0 ? 0 : static_cast<int>(RandomBelow(256));
    }
    channels[bright] = 128 + static_cast<int>(RandomBelow(128));
    return MakeColor(channels[0], channels[1], channels[2]);
}

}  // namespace

void Hand::RandomizeHand(int flags) {
    if (flags & RANDOM_COLORS)
        color = RandomHandColor();
    if (flags & RANDOM_LENGTHS)
        length = 0.2 + 2.8 * RandomUnit();
    if (flags & RANDOM_PHASES)
        phase = RandomUnit() * kClockTwoPi;
    if (flags & RANDOM_RATES) {
        const double s = RandomSign();
        const int k = static_cast<int>(RandomBelow(20)) + 1;
        rate = k * s;
    }
}
