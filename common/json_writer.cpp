/*
 * Builds JSON by appending to one string as the calls arrive, so text already written is never
 * revised. A stack of open containers and a flag for a key awaiting its value decide which
 * separator, line break and indent go in front of the next item. Every key, value and opening
 * bracket passes through BeforeValue, which reads and updates that state. Wrong nesting is caught
 * by assertions alone, so a build without them relies on the caller's order.
 */
#include "common/json_writer.h"

#include <cassert>
#include <cmath>
#include <cstdio>

#include "common/number_text.h"

std::string FormatJsonNumber(double v) {
    if (!std::isfinite(v))
        return "null";
    return std::string(FormatNumber(v).view());
}

std::string QuoteJsonString(std::string_view s) {
    std::string quoted = "\"";
    for (char ch : s) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for
        // control characters below; the unsigned copy lets UTF-8 bytes through unchanged.
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"':
                quoted += "\\\"";
                break;
            case '\\':
                quoted += "\\\\";
                break;
            case '\n':
                quoted += "\\n";
                break;
            case '\r':
                quoted += "\\r";
                break;
            case '\t':
                quoted += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", c);
                    quoted += escape;
                } else {
                    quoted += ch;
                }
        }
    }
    quoted += '"';
    return quoted;
}

void JsonWriter::NewLine(std::size_t depth) {
    out_ += '\n';
    out_.append(2 * depth, ' ');
}

// Separator and line break before a value or key in the current container.
void JsonWriter::BeforeValue() {
    // The comma and line break were written before the key, so its value follows directly.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (scopes_.empty())
        return;
    Scope& scope = scopes_.back();
    if (!scope.empty)
        out_ += scope.inlined ? ", " : ",";
    if (!scope.inlined)
        NewLine(scopes_.size());
    scope.empty = false;
}

void JsonWriter::Open(char bracket, bool object, Layout layout) {
    BeforeValue();
    // Read before the push, while the top of the stack is still the parent. Inline layout is
    // inherited, so a block container inside an inline one cannot break the line.
    const bool parentInline = !scopes_.empty() && scopes_.back().inlined;
    out_ += bracket;
    scopes_.push_back({object, !pretty_ || parentInline || layout == Layout::kInline});
}

void JsonWriter::Close(char bracket) {
    assert(!scopes_.empty() && !afterKey_);
    const Scope scope = scopes_.back();
    scopes_.pop_back();
    // After the pop the stack size is the parent's depth, which lines the bracket up with the line
    // that opened it. An empty container stays together, as "[]".
    if (!scope.inlined && !scope.empty)
        NewLine(scopes_.size());
    out_ += bracket;
}

JsonWriter& JsonWriter::BeginObject(Layout layout) {
    Open('{', true, layout);
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    assert(scopes_.back().object);
    Close('}');
    return *this;
}

JsonWriter& JsonWriter::BeginArray(Layout layout) {
    Open('[', false, layout);
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    assert(!scopes_.back().object);
    Close(']');
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
    assert(!scopes_.empty() && scopes_.back().object && !afterKey_);
    BeforeValue();
    out_ += QuoteJsonString(name);
    out_ += ": ";
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::Number(double v) {
    BeforeValue();
    out_ += FormatJsonNumber(v);
    return *this;
}

JsonWriter& JsonWriter::Integer(std::int64_t v) {
    BeforeValue();
    out_ += std::to_string(v);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool v) {
    BeforeValue();
    out_ += v ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view v) {
    BeforeValue();
    out_ += QuoteJsonString(v);
    return *this;
}

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
    return *this;
}

// Point(1, 2.5) gives "[1, 2.5]", also in pretty output.
JsonWriter& JsonWriter::Point(double x, double y) {
    return BeginArray(Layout::kInline).Number(x).Number(y).EndArray();
}
