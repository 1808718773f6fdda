/*
 * Registers the embedded resources, then checks that a name finds its exact bytes and that a
 * different case or an unknown name gives an empty result.
 */
#include "platform/sys/resources.h"

#include <gtest/gtest.h>

#include <vector>

std::span<const EmbeddedResource> TestResources();  // embedded at build time

namespace {

TEST(Resources, EmbeddedFilesAreFoundByExactNameWithTheirBytes) {
    RegisterResources(TestResources());
    RegisterResources(TestResources());  // registering twice is harmless
    auto tiny = FindResource("TINY");
    // Includes 0x00 and 0xFF, so a lookup that stopped at a zero byte would fail.
    const std::vector<std::uint8_t> expected = {'B', 'M', 0x00, 0x01, 0xFF, 'x', 'y', 'z'};
    EXPECT_EQ(std::vector<std::uint8_t>(tiny.begin(), tiny.end()), expected);
    EXPECT_TRUE(FindResource("tiny").empty());
    EXPECT_TRUE(FindResource("NOSUCH").empty());
}

}  // namespace
