#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// JSON text read into a tree within bounds fixed before reading, so that what a file costs
// stays in proportion to what a world may hold and a hostile file is refused as it is read,
// never after it has taken the memory. Refused: a NUL byte (the JSON library would end the text
// there and ignore the rest), a key given twice in one object (which of the two is meant?),
// nesting deeper than maxDepth, more than maxValues values in all, and text that is no JSON.
// Running out of memory is a refusal too, never an exception out of the reader. Internal to
// the document's readers (the library is theirs alone).
struct JsonBounds {
    std::size_t maxDepth = 64;
    std::size_t maxValues = 8'000'000;
};

// The tree of text in root; false with what is wrong in words (and where, as a path such as
// critters[3].position) otherwise, root then unspecified.
bool ParseBoundedJson(std::string_view text, const JsonBounds& bounds, nlohmann::json& root,
                      std::string& wrong);
// The same into a tree that keeps the objects' keys in the order the text gives them.
bool ParseBoundedJson(std::string_view text, const JsonBounds& bounds, nlohmann::ordered_json& root,
                      std::string& wrong);
