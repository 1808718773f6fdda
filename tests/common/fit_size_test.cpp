/*
 * Runs pairs of source and target sizes through FitSize and compares both resulting sides with a
 * table. Each row is one case under its own name, so a failure points at a single flag
 * combination.
 */
#include "common/fit_size.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct FitCase {
    const char* name;
    int sw, sh, dw, dh, flags;
    int w, h;
};

// For 200 x 100 into 50 x 50 the axis scales are 0.25 and 0.5: inside takes 0.25 and gives 50 x
// 25, cover takes 0.5 and gives 100 x 50. Snapping rounds the scale to a whole number or a unit
// fraction, so 0.3 becomes 1/4 under inside (25) and 1/3 under cover (33.3, cut to 33).
const FitCase kCases[] = {
    {"InsideTakesTheSmallerScale", 200, 100, 50, 50, FIT_INSIDE, 50, 25},
    {"CoverTakesTheLargerScaleAndOverhangs", 200, 100, 50, 50, FIT_COVER, 100, 50},
    {"CoverWinsOverInside", 200, 100, 50, 50, FIT_COVER | FIT_INSIDE, 100, 50},
    {"StretchFillsTheTarget", 200, 100, 50, 50, FIT_STRETCH, 50, 50},
    {"StretchOverridesCover", 200, 100, 50, 50, FIT_STRETCH | FIT_COVER, 50, 50},
    {"NoFlagsScalesEachAxisOnItsOwn", 200, 100, 50, 50, 0, 50, 50},
    {"AnEmptySourceCountsAsOneByOne", 0, 0, 30, 40, 0, 30, 40},
    // The width decides nothing here: 199 * 0.25 = 49.75 truncates to 49.
    {"ResultsTruncate", 199, 400, 1000, 100, FIT_INSIDE, 49, 100},
    {"InsideSnapsDownToAWholeScale", 10, 10, 37, 37, FIT_INSIDE | FIT_SNAP, 30, 30},
    {"InsideSnapsDownToAUnitFraction", 100, 100, 30, 30, FIT_INSIDE | FIT_SNAP, 25, 25},
    {"CoverSnapsUpToAWholeScale", 10, 10, 32, 32, FIT_COVER | FIT_SNAP, 40, 40},
    {"CoverSnapsUpToAUnitFraction", 100, 100, 30, 30, FIT_COVER | FIT_SNAP, 33, 33},
    {"AWholeScaleStaysUnderInside", 10, 10, 20, 20, FIT_INSIDE | FIT_SNAP, 20, 20},
    {"AWholeScaleStaysUnderCover", 10, 10, 20, 20, FIT_COVER | FIT_SNAP, 20, 20},
    {"AUnitFractionStays", 100, 100, 50, 50, FIT_COVER | FIT_SNAP, 50, 50},
    {"SnapAloneSnapsEachAxisDown", 10, 10, 37, 5, FIT_SNAP, 30, 5},
    // Sizes far beyond any picture clamp instead of overflowing the conversion.
    {"HugeScalesClampToTheIntRange", 1, INT_MAX, INT_MAX, INT_MAX, FIT_COVER, INT_MAX, INT_MAX},
};

class FitSizeTable : public testing::TestWithParam<FitCase> {};

TEST_P(FitSizeTable, GivesTheSize) {
    const FitCase& c = GetParam();
    // No row expects -1, so an output that FitSize leaves unwritten fails the comparison.
    int w = -1;
    int h = -1;
    FitSize(c.sw, c.sh, c.dw, c.dh, w, h, c.flags);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
}

// The row names become test names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, FitSizeTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FitCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
