// Joined boxes cover exactly the pixels the boxes cover, each once.

#include "platform/gfx/box_union.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// How many of the boxes cover each pixel of the kWidth x kHeight area.
std::vector<int> Coverage(const std::vector<PixelRect>& boxes) {
    std::vector<int> count(kWidth * kHeight, 0);
    for (const PixelRect& b : boxes)
        for (int y = std::max(b.top, 0); y < std::min(b.bottom, kHeight); ++y)
            for (int x = b.left; x < b.right; ++x)
                ++count[static_cast<std::size_t>(y * kWidth + x)];
    return count;
}

void ExpectJoined(BoxUnion& joined, const std::vector<PixelRect>& boxes) {
    joined.Build(boxes, kHeight);
    const std::vector<int> wanted = Coverage(boxes);
    const std::vector<int> got = Coverage(joined.Boxes());
    std::int64_t area = 0;
    for (std::size_t p = 0; p < wanted.size(); ++p) {
        ASSERT_EQ(got[p], wanted[p] > 0 ? 1 : 0) << "pixel " << p % kWidth << ", " << p / kWidth;
        area += got[p];
    }
    EXPECT_EQ(joined.Area(), area);
}

struct JoinCase {
    const char* name;
    std::vector<PixelRect> boxes;
    std::size_t joinedBoxes;  // how many boxes the join leaves
};

class BoxUnionTest : public testing::TestWithParam<JoinCase> {};

TEST_P(BoxUnionTest, CoversEachPixelOnce) {
    const JoinCase& c = GetParam();
    BoxUnion joined;
    ExpectJoined(joined, c.boxes);
    EXPECT_EQ(joined.Boxes().size(), c.joinedBoxes);
}

const JoinCase kJoinCases[] = {
    {"None", {}, 0},
    {"OnlyEmpty", {{5, 5, 5, 9}, {3, 4, 8, 4}}, 0},
    {"Apart", {{0, 0, 4, 4}, {10, 10, 14, 14}}, 2},
    {"SameTwice", {{2, 3, 9, 8}, {2, 3, 9, 8}}, 1},
    {"TouchingSideBySide", {{0, 0, 4, 4}, {4, 0, 8, 4}}, 1},
    {"TouchingOneAboveTheOther", {{0, 0, 4, 4}, {0, 4, 4, 9}}, 1},
    {"OneInsideAnother", {{0, 0, 20, 20}, {5, 5, 10, 10}}, 1},
    {"Crossing", {{0, 5, 20, 10}, {8, 0, 12, 20}}, 3},
    {"BeyondTheRows", {{0, -5, 4, 3}, {1, 40, 6, 60}}, 2},
};

INSTANTIATE_TEST_SUITE_P(Boxes, BoxUnionTest, testing::ValuesIn(kJoinCases),
                         [](const testing::TestParamInfo<JoinCase>& info) {
                             return std::string(info.param.name);
                         });

// Many sprite-sized boxes, crowded and scattered, joined again and again by one BoxUnion.
TEST(BoxUnion, JoinsManyOverlappingBoxes) {
    std::mt19937 random(7);
    BoxUnion reused;
    for (int round = 0; round < 40; ++round) {
        std::vector<PixelRect> boxes;
        const int count = 1 + round * 3;
        const int spread = round % 2 ? 16 : kWidth;
        for (int i = 0; i < count; ++i) {
            const int left = static_cast<int>(random() % spread);
            const int top = static_cast<int>(random() % std::min(spread, kHeight));
            const int w = 1 + static_cast<int>(random() % 12);
            const int h = 1 + static_cast<int>(random() % 12);
            boxes.push_back({left, top, std::min(left + w, kWidth), std::min(top + h, kHeight)});
        }
        ExpectJoined(reused, boxes);
    }
}

}  // namespace
