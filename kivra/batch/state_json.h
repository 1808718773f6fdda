#pragma once

#include <cstdint>
#include <string>

class CKivraDoc;

// The document's world as JSON, field names as the model's:
//   {"step", "demo" (the command id), "dt", "runSpeed", "wrap", "cursor": [x, y],
//    "critters": [{"index", "kind" (the class name), "position": [x, y], "velocity": [x, y],
//                  "heading": [x, y], "speed", "minSpeed", "maxSpeed", "radius", "score"}]}
// step is the number of world steps run so far. Doubles carry 17 significant digits, so they
// read back to the same value. Pretty output puts each field and each critter on its own line;
// compact output is one line. Either ends with a line break.
std::string KivraStateJson(const CKivraDoc& doc, std::int64_t step, bool pretty);
