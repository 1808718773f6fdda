#include "platform/qt/rate_meter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct RateCase {
    const char* name;
    std::vector<long long> counts;  // ms since the first count
    std::vector<double> rates;      // the rates given, in order
};

// The rate is the events since the last rate (the first count included) over the time since
// then; nothing is given before a full second has passed.
TEST(RateMeter, GivesTheRateOnceASecond) {
    const RateCase cases[] = {
        {"under a second", {0, 100, 500, 999}, {}},
        {"eleven in the first second",
         {0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000},
         {11.0}},
        {"periods start at the last rate",
         {0, 1000, 1200, 1400, 2000, 2500, 3000},
         {2.0, 3.0, 2.0}},
        {"a long gap", {0, 4000}, {0.5}},
    };
    for (const RateCase& c : cases) {
        RateMeter meter;
        std::vector<double> rates;
        for (long long ms : c.counts) {
            if (const std::optional<double> rate = meter.CountAt(ms))
                rates.push_back(*rate);
        }
        EXPECT_EQ(rates, c.rates) << c.name;
    }
}

TEST(RateMeter, RealTimeCountsGiveNothingAtOnce) {
    RateMeter meter;
    EXPECT_FALSE(meter.Count().has_value());
    EXPECT_FALSE(meter.Count().has_value());
}

}  // namespace
