// The JSON writer, tested through the shapes the batch programs' state output uses.

#include "common/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

TEST(JsonWriter, NumbersReadBackExactlyAndNonFiniteBecomesNull) {
    EXPECT_EQ(FormatJsonNumber(0.06), "0.059999999999999998");
    EXPECT_EQ(FormatJsonNumber(523), "523");
    EXPECT_EQ(FormatJsonNumber(-0.5), "-0.5");
    EXPECT_EQ(FormatJsonNumber(1e300), "1.0000000000000001e+300");
    EXPECT_EQ(FormatJsonNumber(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(FormatJsonNumber(-std::numeric_limits<double>::infinity()), "null");
    const double values[] = {0.1, 1.0 / 3.0, 6.2831852, 2.3283064370807974e-10, -1e-320};
    for (double v : values)
        EXPECT_EQ(std::strtod(FormatJsonNumber(v).c_str(), nullptr), v);
}

TEST(JsonWriter, StringsAreEscaped) {
    EXPECT_EQ(QuoteJsonString("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\n\\u0001\"");
}

TEST(JsonWriter, BlockContainersIndentAndInlineOnesStayOnOneLine) {
    JsonWriter json;
    json.BeginObject()
        .Key("n")
        .Integer(3)
        .Key("list")
        .BeginArray()
        .Point(1, 2)
        .BeginObject(JsonWriter::Layout::kInline)
        .Key("ok")
        .Bool(true)
        .Key("none")
        .Null()
        .EndObject()
        .EndArray()
        .Key("empty")
        .BeginArray()
        .EndArray()
        .Key("name")
        .String("x")
        .EndObject();
    EXPECT_EQ(json.Text(),
              "{\n"
              "  \"n\": 3,\n"
              "  \"list\": [\n"
              "    [1, 2],\n"
              "    {\"ok\": true, \"none\": null}\n"
              "  ],\n"
              "  \"empty\": [],\n"
              "  \"name\": \"x\"\n"
              "}");
}

TEST(JsonWriter, CompactOutputIsOneLine) {
    JsonWriter json(false);
    json.BeginObject().Key("step").Integer(1).Key("p").Point(0.5, -2).EndObject();
    EXPECT_EQ(json.Text(), "{\"step\": 1, \"p\": [0.5, -2]}");
}

}  // namespace
