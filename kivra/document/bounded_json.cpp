#include "kivra/document/bounded_json.h"

#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace {

// Builds the tree from the parser's events, as the library's own builder does, counting values
// and depth and checking keys on the way; any refusal stops the parser at once.
template <class Json>
class BoundedBuilder {
  public:
    BoundedBuilder(Json& root, const JsonBounds& bounds) : root_(root), bounds_(bounds) {}

    bool null() { return Value(nullptr); }
    bool boolean(bool v) { return Value(v); }
    bool number_integer(typename Json::number_integer_t v) { return Value(v); }
    bool number_unsigned(typename Json::number_unsigned_t v) { return Value(v); }
    bool number_float(typename Json::number_float_t v, const typename Json::string_t&) {
        return Value(v);
    }
    bool string(typename Json::string_t& v) { return Value(std::move(v)); }
    bool binary(typename Json::binary_t& v) { return Value(Json::binary(std::move(v))); }

    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(typename Json::string_t& name) {
        Level& level = levels_.back();
        level.key.clear();  // the object itself is the place, not its member before
        if (level.value->contains(name))
            return Refuse("\"" + name + "\" is given twice");
        level.key = std::move(name);
        pending_ = &(*level.value)[level.key];
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        if (wrong_.empty())
            wrong_ = "the text is not valid JSON";
        return false;
    }

    const std::string& Wrong() const { return wrong_; }

  private:
    struct Level {
        Json* value;
        std::string key;       // in an object: the member being read
        std::size_t next = 0;  // in an array: the index of the next element
    };

    // Where the next value goes: the root, the pending member, or the end of an array.
    template <class V>
    Json* Place(V&& v) {
        if (levels_.empty()) {
            root_ = Json(std::forward<V>(v));
            return &root_;
        }
        Level& level = levels_.back();
        if (level.value->is_array()) {
            level.value->push_back(Json(std::forward<V>(v)));
            ++level.next;
            return &level.value->back();
        }
        *pending_ = Json(std::forward<V>(v));
        return pending_;
    }

    template <class V>
    bool Value(V&& v) {
        if (++values_ > bounds_.maxValues)
            return Refuse("the file holds more than " + std::to_string(bounds_.maxValues) +
                          " values");
        Place(std::forward<V>(v));
        return true;
    }

    bool Open(Json container) {
        if (levels_.size() >= bounds_.maxDepth)
            return Refuse("the values are nested deeper than " + std::to_string(bounds_.maxDepth) +
                          " levels");
        if (++values_ > bounds_.maxValues)
            return Refuse("the file holds more than " + std::to_string(bounds_.maxValues) +
                          " values");
        Json* placed = Place(std::move(container));
        levels_.push_back(Level{placed, {}, 0});
        return true;
    }

    bool Close() {
        levels_.pop_back();
        return true;
    }

    bool Refuse(const std::string& what) {
        wrong_ = Where().empty() ? what : Where() + ": " + what;
        return false;
    }

    // The path to the value being read, as the world file's messages name places.
    std::string Where() const {
        std::string where;
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            const Level& level = levels_[i];
            if (level.value->is_array()) {
                // Above the innermost level the element being read is the last one placed; in
                // the innermost it is the one about to be.
                const std::size_t index = i + 1 < levels_.size() ? level.next - 1 : level.next;
                where += "[" + std::to_string(index) + "]";
            } else if (!level.key.empty()) {
                where += (where.empty() ? "" : ".") + level.key;
            }
        }
        return where;
    }

    Json& root_;
    const JsonBounds& bounds_;
    std::vector<Level> levels_;
    Json* pending_ = nullptr;
    std::size_t values_ = 0;
    std::string wrong_;
};

template <class Json>
bool ParseBounded(std::string_view text, const JsonBounds& bounds, Json& root, std::string& wrong) {
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) {
        wrong = "the text holds a NUL byte (at byte " + std::to_string(nul) + ")";
        return false;
    }
    try {
        BoundedBuilder<Json> builder(root, bounds);
        if (Json::sax_parse(text.begin(), text.end(), &builder))
            return true;
        wrong = builder.Wrong().empty() ? "the text is not valid JSON" : builder.Wrong();
    } catch (const std::bad_alloc&) {
        wrong = "there is not enough memory to read it";
    }
    root = nullptr;
    return false;
}

}  // namespace

bool ParseBoundedJson(std::string_view text, const JsonBounds& bounds, nlohmann::json& root,
                      std::string& wrong) {
    return ParseBounded(text, bounds, root, wrong);
}

bool ParseBoundedJson(std::string_view text, const JsonBounds& bounds, nlohmann::ordered_json& root,
                      std::string& wrong) {
    return ParseBounded(text, bounds, root, wrong);
}
