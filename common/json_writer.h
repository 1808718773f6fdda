#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Builds JSON text for the batch programs' state output. Doubles are written with 17
// significant digits ("%.17g" in the C locale, whatever the environment's locale), so they
// read back to the same value; infinities and NaN, which JSON cannot hold, become null.
//
// Pretty output puts every element of a block container on its own indented line; inline
// containers (points, small records) and all of compact output stay on one line, with ", "
// and ": " as separators. Calls must nest properly: Key only directly inside an object, and
// before each of its values.
class JsonWriter {
  public:
    enum class Layout { kBlock, kInline };

    explicit JsonWriter(bool pretty = true) : pretty_(pretty) {}

    JsonWriter& BeginObject(Layout layout = Layout::kBlock);
    JsonWriter& EndObject();
    JsonWriter& BeginArray(Layout layout = Layout::kBlock);
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view name);

    JsonWriter& Number(double v);
    JsonWriter& Integer(std::int64_t v);
    JsonWriter& Bool(bool v);
    JsonWriter& String(std::string_view v);
    JsonWriter& Null();
    // [x, y] on one line.
    JsonWriter& Point(double x, double y);

    // The text written so far; complete once every container is closed.
    const std::string& Text() const { return out_; }

  private:
    struct Scope {
        bool object;
        bool inlined;
        bool empty = true;
    };
    void BeforeValue();
    void Open(char bracket, bool object, Layout layout);
    void Close(char bracket);
    void NewLine(std::size_t depth);

    bool pretty_;
    bool afterKey_ = false;
    std::vector<Scope> scopes_;
    std::string out_;
};

// A double as JSON: "%.17g" in the C locale, or "null" when not finite.
std::string FormatJsonNumber(double v);
// A string as a JSON string literal, quotes included.
std::string QuoteJsonString(std::string_view s);
