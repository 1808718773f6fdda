#include "tarvel/clock/display_style.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace {

TEST(DisplayStyles, EveryStyleIsFoundByItsIdAndHasItsOwnNameAndKey) {
    std::set<int> ids;
    std::set<std::string> names, keys;
    for (const DisplayStyleEntry& style : DisplayStyles()) {
        SCOPED_TRACE(style.key);
        EXPECT_EQ(FindDisplayStyle(style.id), &style);
        EXPECT_TRUE(ids.insert(style.id).second);
        EXPECT_TRUE(names.insert(style.name).second);
        EXPECT_TRUE(keys.insert(style.key).second);
        // The page's list splits a line at spaces and links carry the key: one lower-case word.
        for (const char c : std::string(style.key))
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(c))) << style.key;
    }
    EXPECT_NE(FindDisplayStyle(DISPLAY_DISKS), nullptr);  // the initial style
    EXPECT_EQ(FindDisplayStyle(0), nullptr);
}

TEST(DisplayStyles, KeysTextJoinsTheKeysInOrder) {
    EXPECT_EQ(DisplayStyleKeysText(", ", " or "), "hands, pies or disks");
    EXPECT_EQ(DisplayStyleKeysText("|", "|"), "hands|pies|disks");
}

}  // namespace
