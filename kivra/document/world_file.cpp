#include "kivra/document/world_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "common/base64.h"
#include "common/json_writer.h"
#include "common/memory_bitmap.h"
#include "common/picture_text.h"
#include "common/png_file.h"
#include "common/write_file_replacing.h"
#include "kivra/document/bounded_json.h"
#include "kivra/document/kivra_doc.h"
#include "platform/gfx/color.h"
#include "platform/sys/file.h"
#include "platform/sys/warning.h"

namespace {

using Json = nlohmann::json;

// Up to this many critters the score table is written as rows whatever its entries.
constexpr std::size_t kDenseScoresUpTo = 64;

constexpr const char* kWhiteBackgroundText = "the world opens with a white background";

// ---- Writing ------------------------------------------------------------------------------

void WriteLinks(JsonWriter& json, std::string_view key, const std::vector<int>& links) {
    // The numbers are positions in the snapshot's critters array, so they hold only while that
    // order is kept. A critter without links gets an empty array rather than no key, because
    // Reader::Links reports a missing key as a fault.
    json.Key(key).BeginArray(JsonWriter::Layout::kInline);
    for (int i : links)
        json.Integer(i);
    json.EndArray();
}

void WriteCritter(JsonWriter& json, const CritterState& c) {
    json.BeginObject(JsonWriter::Layout::kInline)
        .Key("kind")
        .String(c.kind->name)
        .Key("picture")
        .String(c.picture)
        .Key("active")
        .Integer(c.active)
        .Key("position")
        .Point(c.position.x, c.position.y)
        .Key("heading")
        .Point(c.heading.x, c.heading.y)
        .Key("speed")
        .Number(c.speed)
        .Key("minSpeed")
        .Number(c.minSpeed)
        .Key("maxSpeed")
        .Number(c.maxSpeed)
        .Key("velocity")
        .Point(c.velocity.x, c.velocity.y)
        .Key("acceleration")
        .Point(c.acceleration.x, c.acceleration.y)
        .Key("radius")
        .Number(c.radius)
        .Key("score")
        .Integer(c.score)
        .Key("spriteScale")
        .Point(c.spriteScaleX, c.spriteScaleY);
    const CritterKind& kind = *c.kind;
    for (std::size_t i = 0; i < kind.parameters.size(); ++i)
        json.Key(kind.parameters[i].name).Number(c.parameters[i]);
    for (std::size_t i = 0; i < kind.links.size(); ++i)
        WriteLinks(json, kind.links[i].name, c.links[i]);
    json.EndObject();
}

// The characters an integer takes.
std::size_t Digits(std::int64_t v) {
    std::size_t digits = v < 0 ? 2 : 1;
    for (v = v < 0 ? -(v / 10) : v / 10; v != 0; v /= 10)
        ++digits;
    return digits;
}

// A world of a few critters keeps its table as n rows of n, as it always has; a larger one
// takes the form that is shorter: the rows, or the non-zero entries only.
bool DenseScoresShorter(std::size_t n, const std::vector<ScoreEntry>& scores) {
    if (n <= kDenseScoresUpTo)
        return true;
    std::size_t dense = n * (3 * n + 6);  // "0, " for each entry and a row's brackets
    std::size_t sparse = 32;
    for (const ScoreEntry& e : scores) {
        dense += Digits(e.value) - 1;
        sparse += Digits(e.a) + Digits(e.b) + Digits(e.value) + 10;
    }
    return dense <= sparse;
}

void WriteScores(JsonWriter& json, std::size_t n, const std::vector<ScoreEntry>& scores) {
    if (!DenseScoresShorter(n, scores)) {
        json.BeginObject().Key("entries").BeginArray();
        for (const ScoreEntry& e : scores) {
            json.BeginArray(JsonWriter::Layout::kInline).Integer(e.a).Integer(e.b);
            json.Integer(e.value).EndArray();
        }
        json.EndArray().EndObject();
        return;
    }
    json.BeginArray();
    std::vector<int> row(n, 0);
    std::size_t next = 0;
    for (std::size_t a = 0; a < n; ++a) {
        std::fill(row.begin(), row.end(), 0);
        for (; next < scores.size() && scores[next].a == static_cast<int>(a); ++next)
            row[static_cast<std::size_t>(scores[next].b)] = scores[next].value;
        json.BeginArray(JsonWriter::Layout::kInline);
        for (std::size_t b = 0; b < n; ++b)
            json.Integer(row[b]);
        json.EndArray();
    }
    json.EndArray();
}

// ---- Reading ------------------------------------------------------------------------------

// The first fault found, with where it was found ("critters[3].speed").
class Reader {
  public:
    // Keeps the first message and ignores later ones, so the most precise fault survives while the
    // callers unwind. The false it returns lets a check end with return Fail(...). A dt missing
    // from "world" gives: world: missing "dt"; at the root, where is empty and the prefix is left
    // out.
    bool Fail(const std::string& where, const std::string& what) {
        if (error.empty())
            error = where.empty() ? what : where + ": " + what;
        return false;
    }

    // The pointer refers into the parsed tree and is good only as long as that tree lives
    // unchanged. A key whose value is null still counts as present, which lets fixedTimeStep and
    // background give null a meaning of its own.
    const Json* Field(const Json& object, const char* key, const std::string& where) {
        const auto it = object.find(key);
        if (it == object.end()) {
            Fail(where, std::string("missing \"") + key + "\"");
            return nullptr;
        }
        return &*it;
    }

    static std::string Join(const std::string& where, const char* key) {
        return where.empty() ? std::string(key) : where + "." + key;
    }

    // The writer writes a negative zero as "-0", which the JSON library reads as the integer
    // 0: a signed integer token of value 0 is that zero, so its sign, which the world's
    // arithmetic can tell (a heading's direction), survives the file.
    static double AsDouble(const Json& j) {
        // The library stores a token without a minus sign as unsigned, so a plain 0 fails the
        // second test and stays positive; only -0 arrives here as a signed zero.
        if (j.is_number_integer() && !j.is_number_unsigned() && j.get<std::int64_t>() == 0)
            return -0.0;
        return j.get<double>();
    }

    bool Number(const Json& object, const char* key, const std::string& where, double& v) {
        const Json* j = Field(object, key, where);
        if (!j)
            return false;
        if (!j->is_number())
            return Fail(Join(where, key), "not a finite number");
        v = AsDouble(*j);
        if (!std::isfinite(v))
            return Fail(Join(where, key), "not a finite number");
        return true;
    }

    // A pair must be an array of exactly two numbers, x first. The size is tested before the
    // elements are indexed, because the library does not check an index into a const array against
    // its end.
    bool Point(const Json& object, const char* key, const std::string& where, Vector2& v) {
        const Json* j = Field(object, key, where);
        if (!j)
            return false;
        if (!j->is_array() || j->size() != 2 || !(*j)[0].is_number() || !(*j)[1].is_number())
            return Fail(Join(where, key), "not a pair of finite numbers");
        v = Vector2(AsDouble((*j)[0]), AsDouble((*j)[1]));
        if (!std::isfinite(v.x) || !std::isfinite(v.y))
            return Fail(Join(where, key), "not a pair of finite numbers");
        return true;
    }

    // Reads a whole number only if Int can hold it, so a value is refused, not wrapped: for a
    // 32-bit int 2147483647 passes and 2147483648 is out of range. A number written with a
    // fraction or exponent, such as 3.0, is a floating-point value to the library and is refused
    // too.
    template <class Int>
    bool Integer(const Json& j, const std::string& where, Int& v) {
        // The unsigned case has to come first, because is_number_integer is true for unsigned
        // values as well, and reading one above the int64 maximum as signed would turn it
        // negative.
        if (j.is_number_unsigned()) {
            const auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
                return Fail(where, "out of range");
            v = static_cast<Int>(u);
            return true;
        }
        if (j.is_number_integer()) {
            const auto i = j.get<std::int64_t>();
            // The i > 0 test keeps negative values out of the unsigned comparison: -5 cast to
            // uint64 would be huge and seem to exceed the maximum of an int. For an unsigned Int
            // the lower limit is 0, so a negative value stops at the first test.
            if (i < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
                (i > 0 && static_cast<std::uint64_t>(i) >
                              static_cast<std::uint64_t>(std::numeric_limits<Int>::max())))
                return Fail(where, "out of range");
            v = static_cast<Int>(i);
            return true;
        }
        return Fail(where, "not an integer");
    }

    template <class Int>
    bool Integer(const Json& object, const char* key, const std::string& where, Int& v) {
        const Json* j = Field(object, key, where);
        return j && Integer(*j, Join(where, key), v);
    }

    bool Bool(const Json& object, const char* key, const std::string& where, bool& v) {
        const Json* j = Field(object, key, where);
        if (!j)
            return false;
        if (!j->is_boolean())
            return Fail(Join(where, key), "not true or false");
        v = j->get<bool>();
        return true;
    }

    bool String(const Json& object, const char* key, const std::string& where, std::string& v) {
        const Json* j = Field(object, key, where);
        if (!j)
            return false;
        if (!j->is_string())
            return Fail(Join(where, key), "not a string");
        v = j->get<std::string>();
        return true;
    }

    const Json* Object(const Json& object, const char* key, const std::string& where) {
        const Json* j = Field(object, key, where);
        if (j && !j->is_object()) {
            Fail(Join(where, key), "not an object");
            return nullptr;
        }
        return j;
    }

    // count is the number of critters in the file, known before the first one is read, so a link
    // may point forward to a critter not yet parsed. With count 3 the indices 0 to 2 pass, while
    // -1 and 3 are refused. Order and duplicates are kept as they stand, and an empty array is
    // valid.
    bool Links(const Json& object, const char* key, const std::string& where, int count,
               std::vector<int>& links) {
        const Json* j = Field(object, key, where);
        if (!j)
            return false;
        const std::string here = Join(where, key);
        if (!j->is_array())
            return Fail(here, "not an array of critter indices");
        links.clear();
        for (const Json& e : *j) {
            int i = 0;
            if (!Integer(e, here, i))
                return false;
            if (i < 0 || i >= count)
                return Fail(here, "link to critter " + std::to_string(i) +
                                      ", which the world does not have");
            links.push_back(i);
        }
        return true;
    }

    bool Critter(const Json& j, const std::string& where, int count, CritterState& c) {
        if (!j.is_object())
            return Fail(where, "not an object");
        std::string kind;
        if (!String(j, "kind", where, kind))
            return false;
        c.kind = FindCritterKind(kind);
        if (!c.kind)
            return Fail(Join(where, "kind"), "unknown kind \"" + kind + "\"");
        if (!String(j, "picture", where, c.picture))
            return false;
        if (!IsPictureName(c.picture))
            return Fail(Join(where, "picture"), "unknown picture \"" + c.picture + "\"");
        Vector2 scale;
        if (!(Integer(j, "active", where, c.active) && Point(j, "position", where, c.position) &&
              Point(j, "heading", where, c.heading) && Number(j, "speed", where, c.speed) &&
              Number(j, "minSpeed", where, c.minSpeed) &&
              Number(j, "maxSpeed", where, c.maxSpeed) && Point(j, "velocity", where, c.velocity) &&
              Point(j, "acceleration", where, c.acceleration) &&
              Number(j, "radius", where, c.radius) && Integer(j, "score", where, c.score) &&
              Point(j, "spriteScale", where, scale)))
            return false;
        c.spriteScaleX = scale.x;
        c.spriteScaleY = scale.y;
        const CritterKind& k = *c.kind;
        c.parameters.resize(k.parameters.size());
        for (std::size_t i = 0; i < k.parameters.size(); ++i)
            if (!Number(j, k.parameters[i].name, where, c.parameters[i]))
                return false;
        c.links.resize(k.links.size());
        for (std::size_t i = 0; i < k.links.size(); ++i)
            if (!Links(j, k.links[i].name, where, count, c.links[i]))
                return false;
        return true;
    }

    bool World(const Json& root, WorldSnapshot& s) {
        std::string format;
        if (!String(root, "format", "", format))
            return false;
        if (format != kWorldFormatName)
            return Fail("format", "not \"" + std::string(kWorldFormatName) + "\"");
        int version = 0;
        if (!Integer(root, "version", "", version))
            return false;
        if (version != kWorldFormatVersion)
            return Fail("version", "unknown version " + std::to_string(version));
        if (!(Integer(root, "demo", "", s.demo) && Integer(root, "stepCount", "", s.stepCount) &&
              Bool(root, "running", "", s.running) && Integer(root, "fitMode", "", s.fitMode) &&
              Bool(root, "tracking", "", s.tracking)))
            return false;
        // Files written before the world kept its time start their clock at 0.
        s.time = 0.0;
        if (root.contains("time") && !Number(root, "time", "", s.time))
            return false;

        const Json* world = Object(root, "world", "");
        if (!world)
            return false;
        Vector2 lo;
        Vector2 hi;
        if (!(Point(*world, "boundsLow", "world", lo) && Point(*world, "boundsHigh", "world", hi) &&
              Number(*world, "dt", "world", s.dt) &&
              Number(*world, "runSpeed", "world", s.runSpeed) &&
              Integer(*world, "wrap", "world", s.wrap) &&
              Point(*world, "cursor", "world", s.cursor)))
            return false;
        if (lo.x > hi.x || lo.y > hi.y)
            return Fail("world", "boundsLow lies beyond boundsHigh");
        s.bounds = RealRect(lo.x, lo.y, hi.x, hi.y);
        const Json* fixed = Field(*world, "fixedTimeStep", "world");
        if (!fixed)
            return false;
        if (fixed->is_null()) {
            s.fixedTimeStep.reset();
        } else {
            double v = 0.0;
            if (!Number(*world, "fixedTimeStep", "world", v))
                return false;
            s.fixedTimeStep = v;
        }
        const Json* timer = Object(*world, "timer", "world");
        if (!timer || !(Integer(*timer, "count", "world.timer", s.timerCount) &&
                        Integer(*timer, "period", "world.timer", s.timerPeriod) &&
                        Number(*timer, "secondsPerStep", "world.timer", s.secondsPerStep)))
            return false;

        const Json* random = Object(root, "random", "");
        if (!random || !(Integer(*random, "state", "random", s.random.state) &&
                         Integer(*random, "counter", "random", s.random.counter)))
            return false;
        const Json* steering = Object(root, "wanderSteering", "");
        if (!steering || !(Point(*steering, "steering", "wanderSteering", s.steering.steering) &&
                           Number(*steering, "clock", "wanderSteering", s.steering.clock)))
            return false;

        const Json* background = Field(root, "background", "");
        if (!background)
            return false;
        s.backgroundPath.clear();
        s.backgroundAbsolutePath.clear();
        s.backgroundPng.clear();
        if (!background->is_null() && !Background(*background, s))
            return false;

        const Json* critters = Field(root, "critters", "");
        if (!critters)
            return false;
        if (!critters->is_array())
            return Fail("critters", "not an array");
        const int n = static_cast<int>(critters->size());
        // Each critter is read before room is made for it: what the critters take grows with
        // what the file really holds, not with the length of its array.
        s.critters.clear();
        for (int i = 0; i < n; ++i) {
            CritterState c;
            if (!Critter((*critters)[static_cast<std::size_t>(i)],
                         "critters[" + std::to_string(i) + "]", n, c))
                return false;
            s.critters.push_back(std::move(c));
        }
        if (!Integer(root, "focus", "", s.focus))
            return false;
        const Json* scores = Field(root, "scores", "");
        if (!scores)
            return false;
        if (scores->is_object())
            return SparseScores(*scores, n, s.scores);
        return DenseScores(*scores, n, s.scores);
    }

    // n rows of n integers, row a holding the entries (a, b); only the non-zero ones are kept.
    bool DenseScores(const Json& scores, int n, std::vector<ScoreEntry>& out) {
        if (!scores.is_array() || scores.size() != static_cast<std::size_t>(n))
            return Fail("scores", "not " + std::to_string(n) + " rows");
        out.clear();
        for (int a = 0; a < n; ++a) {
            const Json& row = scores[static_cast<std::size_t>(a)];
            const std::string where = "scores[" + std::to_string(a) + "]";
            if (!row.is_array() || row.size() != static_cast<std::size_t>(n))
                return Fail(where, "not " + std::to_string(n) + " integers");
            for (int b = 0; b < n; ++b) {
                int value = 0;
                if (!Integer(row[static_cast<std::size_t>(b)], where, value))
                    return false;
                if (value != 0)
                    out.push_back({a, b, value});
            }
        }
        return true;
    }

    // {"entries": [[a, b, value], ...]}: the pairs not named score 0; a pair named twice is
    // refused, as a repeated key is.
    bool SparseScores(const Json& scores, int n, std::vector<ScoreEntry>& out) {
        const Json* entries = Field(scores, "entries", "scores");
        if (!entries)
            return false;
        if (!entries->is_array())
            return Fail("scores.entries", "not an array of [a, b, value] entries");
        out.clear();
        for (std::size_t k = 0; k < entries->size(); ++k) {
            const Json& e = (*entries)[k];
            const std::string where = "scores.entries[" + std::to_string(k) + "]";
            if (!e.is_array() || e.size() != 3)
                return Fail(where, "not an [a, b, value] entry");
            ScoreEntry entry;
            if (!Integer(e[0], where, entry.a) || !Integer(e[1], where, entry.b) ||
                !Integer(e[2], where, entry.value))
                return false;
            if (entry.a < 0 || entry.a >= n || entry.b < 0 || entry.b >= n)
                return Fail(where, "not a pair of critters 0 to " + std::to_string(n - 1));
            if (entry.value != 0)
                out.push_back(entry);
        }
        std::sort(out.begin(), out.end(), [](const ScoreEntry& x, const ScoreEntry& y) {
            return x.a != y.a ? x.a < y.a : x.b < y.b;
        });
        for (std::size_t k = 1; k < out.size(); ++k) {
            if (out[k - 1].a == out[k].a && out[k - 1].b == out[k].b)
                return Fail("scores.entries", "the pair (" + std::to_string(out[k].a) + ", " +
                                                  std::to_string(out[k].b) + ") named twice");
        }
        return true;
    }

    std::string error;

  private:
    // {"path": FILE} names the picture's file; {"png": BASE64} holds the picture itself, and
    // then "path" (where it came from) may be there or not.
    bool Background(const Json& background, WorldSnapshot& s) {
        if (!background.is_object() ||
            (!background.contains("path") && !background.contains("png")))
            return Fail("background", "not null or an object with a \"path\" or a \"png\"");
        if (background.contains("path") &&
            !String(background, "path", "background", s.backgroundPath))
            return false;
        if (background.contains("absolutePath") &&
            !String(background, "absolutePath", "background", s.backgroundAbsolutePath))
            return false;
        if (!background.contains("png"))
            return true;
        std::string text;
        if (!String(background, "png", "background", text))
            return false;
        if (!Base64Decode(text, s.backgroundPng) || s.backgroundPng.empty())
            return Fail("background.png", "not a picture in base64");
        return true;
    }
};

std::string FolderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

// Where a world file's background may be, in the order it is looked for. A relative path is
// the world file's folder's, then the absolute path it had when the file was written; a file
// written before paths were kept relative to their world may name it relative to the working
// folder. An absolute path is looked for as it is, then beside the world file, which may have
// been moved together with its picture.
std::vector<std::string> BackgroundCandidates(const WorldSnapshot& s,
                                              const std::string& worldPath) {
    namespace fs = std::filesystem;
    const fs::path stored(s.backgroundPath);
    const fs::path folder(FolderOf(AbsolutePath(worldPath)));
    std::vector<std::string> candidates;
    if (stored.is_absolute()) {
        candidates.push_back(s.backgroundPath);
    } else {
        candidates.push_back((folder / stored).lexically_normal().string());
        if (!s.backgroundAbsolutePath.empty())
            candidates.push_back(s.backgroundAbsolutePath);
        candidates.push_back(AbsolutePath(s.backgroundPath));
    }
    if (stored.has_filename())
        candidates.push_back((folder / stored.filename()).string());
    return candidates;
}

// The path a world file at worldPath names its background by: relative to the file's folder
// when the picture lies in or below it, else absolute (the document keeps it absolute).
void NameBackgroundFor(WorldSnapshot& s, const std::string& worldPath) {
    namespace fs = std::filesystem;
    if (s.backgroundPath.empty() || worldPath.empty())
        return;
    const fs::path picture = fs::path(AbsolutePath(s.backgroundPath));
    const fs::path folder = fs::path(AbsolutePath(worldPath)).parent_path();
    const fs::path relative = picture.lexically_relative(folder);
    if (relative.empty() || *relative.begin() == "..")
        return;
    s.backgroundAbsolutePath = picture.string();
    s.backgroundPath = relative.generic_string();
}

}  // namespace

std::string WorldSnapshotText(const WorldSnapshot& s) {
    JsonWriter json(true);
    json.BeginObject()
        .Key("format")
        .String(kWorldFormatName)
        .Key("version")
        .Integer(kWorldFormatVersion)
        .Key("demo")
        .Integer(s.demo)
        .Key("stepCount")
        .Integer(s.stepCount)
        .Key("time")
        .Number(s.time)
        .Key("running")
        .Bool(s.running)
        .Key("fitMode")
        .Integer(s.fitMode)
        .Key("tracking")
        .Bool(s.tracking)
        .Key("world")
        .BeginObject()
        .Key("boundsLow")
        .Point(s.bounds.lo.x, s.bounds.lo.y)
        .Key("boundsHigh")
        .Point(s.bounds.hi.x, s.bounds.hi.y)
        .Key("dt")
        .Number(s.dt)
        .Key("runSpeed")
        .Number(s.runSpeed)
        .Key("wrap")
        .Integer(s.wrap)
        .Key("cursor")
        .Point(s.cursor.x, s.cursor.y)
        .Key("fixedTimeStep");
    if (s.fixedTimeStep)
        json.Number(*s.fixedTimeStep);
    else
        json.Null();
    json.Key("timer")
        .BeginObject(JsonWriter::Layout::kInline)
        .Key("count")
        .Integer(s.timerCount)
        .Key("period")
        .Integer(s.timerPeriod)
        .Key("secondsPerStep")
        .Number(s.secondsPerStep)
        .EndObject()
        .EndObject()
        .Key("random")
        .BeginObject(JsonWriter::Layout::kInline)
        .Key("state")
        .Integer(s.random.state)
        .Key("counter")
        .Integer(s.random.counter)
        .EndObject()
        .Key("wanderSteering")
        .BeginObject(JsonWriter::Layout::kInline)
        .Key("steering")
        .Point(s.steering.steering.x, s.steering.steering.y)
        .Key("clock")
        .Number(s.steering.clock)
        .EndObject()
        .Key("background");
    if (s.backgroundPath.empty() && s.backgroundPng.empty()) {
        json.Null();
    } else {
        json.BeginObject(JsonWriter::Layout::kInline);
        if (!s.backgroundPath.empty())
            json.Key("path").String(s.backgroundPath);
        if (!s.backgroundPath.empty() && !s.backgroundAbsolutePath.empty())
            json.Key("absolutePath").String(s.backgroundAbsolutePath);
        if (!s.backgroundPng.empty())
            json.Key("png").String(Base64Encode(s.backgroundPng.data(), s.backgroundPng.size()));
        json.EndObject();
    }
    json.Key("focus").Integer(s.focus).Key("critters").BeginArray();
    for (const CritterState& c : s.critters)
        WriteCritter(json, c);
    json.EndArray().Key("scores");
    WriteScores(json, s.critters.size(), s.scores);
    json.EndObject();
    return json.Text() + "\n";
}

std::string WorldFileText(const CKivraDoc& doc) {
    return WorldSnapshotText(CaptureWorld(doc));
}

bool WorldFileText(const CKivraDoc& doc, const WorldFileOptions& options, std::string& text,
                   std::string& error) {
    WorldSnapshot snapshot = CaptureWorld(doc);
    NameBackgroundFor(snapshot, options.worldPath);
    // The picture as it was given: the PNG it came embedded as, byte for byte, or the picture
    // loaded from a file at its own size; never the copy stretched over the canvas.
    if (options.embedBackground && doc.HasBackgroundPicture() && !doc.BackgroundPng().empty()) {
        snapshot.backgroundPng = doc.BackgroundPng();
    } else if (options.embedBackground && doc.HasBackgroundPicture()) {
        std::string reason = kNoPictureReason;
        const Bitmap* picture = doc.BackgroundOriginal();
        if (!picture)
            picture = doc.m_pBackground->Picture();
        if (!picture || !EncodePng(*picture, snapshot.backgroundPng, reason)) {
            error = "the background cannot be embedded: " + reason;
            return false;
        }
    }
    // What is saved must open again: a world whose numbers ran away (strengths that overflow)
    // is not written, and the file keeps what it held.
    std::string wrong;
    if (!CheckSnapshot(snapshot, wrong)) {
        error = "the world cannot be saved: " + wrong;
        return false;
    }
    text = WorldSnapshotText(snapshot);
    return true;
}

bool ParseWorldText(std::string_view text, const std::string& fileName, WorldSnapshot& snapshot,
                    std::string& error) {
    const std::string prefix = fileName + ": ";
    if (text.size() > kMaxWorldFileBytes) {
        error = prefix + "the file is too large to be a world";
        return false;
    }
    Json root;
    std::string wrong;
    if (!ParseBoundedJson(text, JsonBounds{}, root, wrong)) {
        error = prefix + "not a world file: " + wrong;
        return false;
    }
    if (!root.is_object()) {
        error = prefix + "not a world file: the text is no JSON object";
        return false;
    }
    Reader reader;
    WorldSnapshot parsed;
    try {
        if (!reader.World(root, parsed)) {
            error = prefix + reader.error;
            return false;
        }
    } catch (const std::bad_alloc&) {
        error = prefix + "not read: there is not enough memory for the world";
        return false;
    }
    if (!CheckSnapshot(parsed, wrong)) {
        error = prefix + wrong;
        return false;
    }
    snapshot = std::move(parsed);
    return true;
}

namespace {

// Why a background's path gives no picture file, in words: not there at all, or something
// that is no file (reading a folder fails, a pipe or a device would never end).
std::string WhyNoPictureFile(const std::string& file) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::directory)
        return "is a folder, not a picture";
    if (std::filesystem::exists(status))
        return "is no regular file (a device or a pipe), not a picture";
    return "cannot be found";
}

}  // namespace

namespace {

// Why a world file could not be opened, in words: a folder or a pipe (which the reader does not
// open), else the system's reason.
std::string WhyNotOpened(const std::string& path, int cause) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::directory)
        return "it is a folder";
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return "it is no regular file (a device or a pipe)";
    return SystemErrorText(cause != 0 ? cause : ENOENT);
}

}  // namespace

bool LoadWorldText(CKivraDoc& doc, std::string_view text, const std::string& path,
                   std::string& error) {
    if (text.empty())
        return true;
    WorldSnapshot snapshot;
    if (!ParseWorldText(text, path, snapshot, error))
        return false;
    const MemoryBitmap& canvas = *doc.m_pCanvas;
    std::string wrong;
    if (!SpritesFit(snapshot, doc.Pictures(), canvas.Width(), canvas.Height(), wrong)) {
        error = path + ": " + wrong;
        return false;
    }
    // A picture that cannot be had leaves the white background, with a warning; the world
    // opens all the same, and keeps the picture's name for the next save.
    BackgroundPicture background;
    if (!snapshot.backgroundPng.empty()) {
        std::string reason;
        std::unique_ptr<Bitmap> picture =
            DecodePng(snapshot.backgroundPng.data(), snapshot.backgroundPng.size(), reason);
        if (!picture)
            ShowWarning(kWorldFileCaption, path + ": the embedded background cannot be read (" +
                                               reason + "); " + kWhiteBackgroundText);
        else if (StretchedBackground(std::move(picture), *doc.m_pBackground, background))
            background.png = snapshot.backgroundPng;
    } else if (!snapshot.backgroundPath.empty()) {
        const std::vector<std::string> candidates = BackgroundCandidates(snapshot, path);
        std::string found;
        for (const std::string& file : candidates) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(file, ec)) {
                found = file;
                break;
            }
        }
        if (found.empty())
            ShowWarning(kWorldFileCaption, path + ": the background picture " + candidates.front() +
                                               " " + WhyNoPictureFile(candidates.front()) + "; " +
                                               kWhiteBackgroundText);
        else if (!StretchedBackground(found, *doc.m_pBackground, background))
            ShowWarning(kWorldFileCaption, path + ": the background picture " + found +
                                               " cannot be read; " + kWhiteBackgroundText);
        snapshot.backgroundPath = found.empty() ? candidates.front() : AbsolutePath(found);
    }
    RestoreWorld(doc, snapshot);
    doc.m_history.Clear();
    doc.m_measurements.Clear();
    doc.m_undo.Clear();
    doc.m_strBackgroundPath = snapshot.backgroundPath;
    if (background.stretched) {
        background.path = snapshot.backgroundPath;
        doc.SwapBackground(std::move(background));
    }
    doc.m_bEmbedBackground = !snapshot.backgroundPng.empty();
    return true;
}

std::string WorldSourceText(const CKivraDoc& doc, const std::string& path) {
    std::string text;
    std::string error;
    if (!WorldFileText(doc, WorldFileOptions{doc.m_bEmbedBackground, path}, text, error))
        text = WorldFileText(doc);
    return text;
}

bool ReadWorldSource(File& file, const std::string& path, std::string& text, std::string& error) {
    text.clear();
    char buffer[65536];
    for (;;) {
        const std::size_t n = file.Read(buffer, sizeof buffer);
        text.append(buffer, n);
        // A picture is read by its chunks below, however long it is.
        if (StartsAsPng(text))
            break;
        if (text.size() > kMaxWorldFileBytes) {
            error = path + ": the file is too large to be a world";
            return false;
        }
        if (n < sizeof buffer)
            break;
    }
    if (!StartsAsPng(text))
        return true;
    // A picture kivra saved holds the world it shows.
    if (!file.Seek(0, File::SeekOrigin::Begin)) {
        error = path + ": the file cannot be read";
        return false;
    }
    std::optional<std::string> world = ReadPngText(file, kKivraWorldKeyword);
    if (!world) {
        error = WorldlessPictureText(path);
        return false;
    }
    text = std::move(*world);
    return true;
}

std::string WorldlessPictureText(const std::string& path) {
    return std::filesystem::path(path).filename().string() +
           " was not made by kivra: it holds no world";
}

std::optional<bool> HoldsWorld(const std::string& path) {
    std::unique_ptr<StdFile> file = StdFile::Open(path);
    std::uint8_t start[8];
    if (!file || file->Read(start, sizeof start) != sizeof start || !StartsAsPng(start))
        return std::nullopt;
    return file->Seek(0, File::SeekOrigin::Begin) &&
           ReadPngText(*file, kKivraWorldKeyword).has_value();
}

bool ReadWorldFile(CKivraDoc& doc, const std::string& path, std::string& error) {
    errno = 0;
    std::unique_ptr<StdFile> file = StdFile::Open(path);
    if (!file) {
        error = path + ": the file cannot be opened: " + WhyNotOpened(path, errno);
        return false;
    }
    // Running out of memory anywhere in reading or building the world is a refusal of this
    // file; the document keeps the world it had.
    try {
        std::string text;
        return ReadWorldSource(*file, path, text, error) && LoadWorldText(doc, text, path, error);
    } catch (const std::bad_alloc&) {
        error = path + ": not opened: there is not enough memory for the world";
        return false;
    }
}

bool WriteWorldFile(const CKivraDoc& doc, const std::string& path, std::string& error,
                    const WorldFileOptions& options) {
    WorldFileOptions named = options;
    if (named.worldPath.empty())
        named.worldPath = path;
    std::string text;
    if (!WorldFileText(doc, named, text, error)) {
        error = path + ": " + error;
        return false;
    }
    int cause = 0;
    std::unique_ptr<ReplacingFileWriter> file = ReplacingFileWriter::Create(path, cause);
    if (!file || !file->Write(text.data(), text.size()) || !file->Commit()) {
        // The system's reason: a full disk, a missing folder, no permission.
        error =
            path + ": the file cannot be written: " + SystemErrorText(file ? file->Error() : cause);
        return false;
    }
    return true;
}
