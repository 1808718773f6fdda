#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/rect_cover.h"

namespace {

constexpr int kGrid = 40;

bool Inside(const PixelRect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// "" when the cover holds every pixel of the rectangles' union exactly once and nothing else;
// otherwise the first pixel that is wrong.
std::string CoverFault(const std::vector<PixelRect>& rects, const std::vector<PixelRect>& cover) {
    for (int y = -1; y <= kGrid; ++y) {
        for (int x = -1; x <= kGrid; ++x) {
            bool wanted = false;
            for (const PixelRect& r : rects)
                wanted = wanted || Inside(r, x, y);
            int times = 0;
            for (const PixelRect& r : cover)
                times += Inside(r, x, y);
            if (times != (wanted ? 1 : 0))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " covered " +
                       std::to_string(times) + " times";
        }
    }
    return "";
}

struct Case {
    const char* name;
    std::vector<PixelRect> rects;
    std::size_t coverCount;
};

TEST(RectCoverTest, CoversTheUnionOnceWithFewRectangles) {
    const Case cases[] = {
        {"none", {}, 0},
        {"empty ones only", {{5, 5, 5, 9}, {3, 3, 1, 8}}, 0},
        {"one", {{2, 3, 10, 7}}, 1},
        {"the same twice", {{2, 3, 10, 7}, {2, 3, 10, 7}}, 1},
        {"one inside another", {{0, 0, 20, 20}, {5, 5, 8, 8}}, 1},
        {"side by side, touching", {{0, 0, 5, 5}, {5, 0, 9, 5}}, 1},
        {"stacked, same columns", {{0, 0, 5, 5}, {0, 5, 5, 9}}, 1},
        {"crossing", {{0, 4, 20, 8}, {8, 0, 12, 20}}, 3},
        {"overlapping corners", {{0, 0, 10, 10}, {5, 5, 15, 15}}, 3},
        {"apart", {{0, 0, 3, 3}, {30, 30, 33, 33}}, 2},
        {"gap between bands", {{0, 0, 3, 3}, {0, 10, 3, 13}}, 2},
    };
    RectCover cover;
    std::vector<PixelRect> out;
    for (const Case& c : cases) {
        cover.Cover(c.rects, out);
        EXPECT_EQ(CoverFault(c.rects, out), "") << c.name;
        EXPECT_EQ(out.size(), c.coverCount) << c.name;
    }
}

// Many overlapping rectangles of every shape, as a chain of disks gives them.
TEST(RectCoverTest, ScatteredOverlapsAreCoveredOnce) {
    RectCover cover;
    std::vector<PixelRect> out;
    std::uint32_t state = 12345;
    auto next = [&state](int n) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(n));
    };
    for (int round = 0; round < 200; ++round) {
        std::vector<PixelRect> rects;
        const int count = 1 + next(12);
        for (int i = 0; i < count; ++i) {
            const int left = next(kGrid);
            const int top = next(kGrid);
            rects.push_back(
                {left, top, left + next(kGrid - left + 1), top + next(kGrid - top + 1)});
        }
        cover.Cover(rects, out);
        ASSERT_EQ(CoverFault(rects, out), "") << "round " << round;
    }
}

}  // namespace
