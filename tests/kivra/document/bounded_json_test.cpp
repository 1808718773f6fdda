#include "kivra/document/bounded_json.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/failing_allocator.h"

namespace {

// What is refused, and the words and place that say so; the bounds are small here so that the
// cases stay small.
TEST(BoundedJson, RefusesWhatNoWorldHoldsAndSaysWhere) {
    const JsonBounds bounds{4, 12};
    const struct {
        const char* text;
        const char* wrong;  // nullptr: read
    } cases[] = {
        {R"({"a": [1, 2, {"b": [3]}]})", nullptr},
        {R"([[[[]]]])", nullptr},
        {R"([[[[[]]]]])", "[0][0][0][0]: the values are nested deeper than 4 levels"},
        {R"({"a": [1, {"b": 1, "c": 2, "b": 3}]})", "a[1]: \"b\" is given twice"},
        {R"({"x": 1, "x": 1})", "\"x\" is given twice"},
        {R"([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11])", nullptr},
        {R"([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12])", "[11]: the file holds more than 12 values"},
        {R"({"a": 1,)", "the text is not valid JSON"},
        {"", "the text is not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        nlohmann::json root;
        std::string wrong;
        const bool read = ParseBoundedJson(c.text, bounds, root, wrong);
        EXPECT_EQ(read, c.wrong == nullptr);
        if (c.wrong)
            EXPECT_EQ(wrong, c.wrong);
        else
            EXPECT_EQ(root, nlohmann::json::parse(c.text));
    }
}

// The parser would stop at a NUL byte and take what came before for the whole text.
TEST(BoundedJson, ANulByteIsRefusedWhereverItIs) {
    nlohmann::json root;
    std::string wrong;
    EXPECT_FALSE(ParseBoundedJson(std::string("{}\0{\"x\": 1}", 11), JsonBounds{}, root, wrong));
    EXPECT_EQ(wrong, "the text holds a NUL byte (at byte 2)");
}

// Running out of memory while reading is a refusal, not an exception out of the reader.
TEST(BoundedJson, NoMemoryIsARefusal) {
    std::string text = "[";
    for (int i = 0; i < 5000; ++i)
        text += "\"a long enough string to be allocated on its own " + std::to_string(i) + "\",";
    text += "0]";
    nlohmann::json root;
    std::string wrong;
    FailLargeAllocations noMemory(64);
    EXPECT_FALSE(ParseBoundedJson(text, JsonBounds{}, root, wrong));
    EXPECT_GT(noMemory.Refused(), 0);
    EXPECT_EQ(wrong, "there is not enough memory to read it");
}

}  // namespace
