#include "kivra/document/world_snapshot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <tuple>
#include <utility>

#include "kivra/document/kivra_doc.h"
#include "kivra/sprites/sprite_pictures.h"
#include "kivra/world/critter_list.h"
#include "kivra/world/wander_critter.h"

namespace {

// The picture is held as a pointer to member, so one constant table serves whichever
// SpritePictures object the caller passes.
struct PictureSlot {
    const char* name;
    const TransparentBitmap* SpritePictures::*member;
};
constexpr PictureSlot kPictures[] = {
    {"earth", &SpritePictures::earth},   {"sun", &SpritePictures::sun},
    {"face", &SpritePictures::face},     {"gnarly", &SpritePictures::gnarly},
    {"spring", &SpritePictures::spring}, {"bum", &SpritePictures::bum},
    {"ufo", &SpritePictures::ufo},
};

// Relies on each critter's index being its place in the list. Order and duplicates are kept: links
// to critters 4, 1 and 4 give {4, 1, 4}. Clearing keeps the vector's capacity, so a repeated
// capture can reuse it.
void LinksToIndices(const CritterLinks& links, std::vector<int>& indices) {
    indices.clear();
    for (const Critter* c : links)
        indices.push_back(c->index);
}

// The inverse of LinksToIndices. The list must already hold every critter, and the indices are not
// tested here; LinksInRange does that beforehand.
void IndicesToLinks(const std::vector<int>& indices, const CritterList& list, CritterLinks& links) {
    links.clear();
    links.reserve(indices.size());
    for (int i : indices)
        links.push_back(list(i));
}

void CaptureCritter(const Critter& c, const SpritePictures& pictures, CritterState& s) {
    const CritterKind& kind = KindOf(c);
    s.kind = &kind;
    s.picture = PictureName(pictures, c.image);
    s.active = c.active;
    s.position = c.position;
    s.heading = c.heading;
    s.speed = c.speed;
    s.minSpeed = c.minSpeed;
    s.maxSpeed = c.maxSpeed;
    s.velocity = c.velocity;
    s.acceleration = c.acceleration;
    s.radius = c.radius;
    s.score = c.score;
    s.spriteScaleX = c.spriteScaleX;
    s.spriteScaleY = c.spriteScaleY;
    s.parameters.resize(kind.parameters.size());
    for (std::size_t i = 0; i < kind.parameters.size(); ++i)
        s.parameters[i] = kind.Parameter(c, i);
    s.links.resize(kind.links.size());
    for (std::size_t i = 0; i < kind.links.size(); ++i)
        LinksToIndices(kind.Links(c, i), s.links[i]);
}

// After every critter of the list exists, so that links can reach any of them.
void ApplyKindFields(const CritterState& s, const CritterList& list, Critter& c) {
    const CritterKind& kind = *s.kind;
    for (std::size_t i = 0; i < kind.parameters.size(); ++i)
        kind.Parameter(c, i) = s.parameters[i];
    for (std::size_t i = 0; i < kind.links.size(); ++i)
        IndicesToLinks(s.links[i], list, kind.Links(c, i));
}

bool Finite(double v) {
    return std::isfinite(v);
}
bool Finite(const Vector2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// With n = 3 the indices 0 to 2 pass. An empty list of links passes for any n, even 0.
bool LinksInRange(const std::vector<int>& links, int n) {
    for (int i : links)
        if (i < 0 || i >= n)
            return false;
    return true;
}

std::string CritterText(std::size_t i) {
    return "critter " + std::to_string(i);
}

}  // namespace

// Compares addresses, not pixels: a copy of the earth picture is not "earth". Null and an image
// outside the table both give the empty name.
const char* PictureName(const SpritePictures& pictures, const TransparentBitmap* image) {
    if (image == nullptr)
        return "";
    for (const PictureSlot& slot : kPictures)
        if (pictures.*slot.member == image)
            return slot.name;
    return "";
}

bool IsPictureName(std::string_view name) {
    if (name.empty())
        return true;
    for (const PictureSlot& slot : kPictures)
        if (name == slot.name)
            return true;
    return false;
}

// The image is set to null before the search, so it is defined even on failure. The empty name and
// an unknown one both leave it null, and only the return value tells them apart.
bool FindPicture(const SpritePictures& pictures, std::string_view name,
                 const TransparentBitmap*& image) {
    image = nullptr;
    if (name.empty())
        return true;
    for (const PictureSlot& slot : kPictures) {
        if (name == slot.name) {
            image = pictures.*slot.member;
            return true;
        }
    }
    return false;
}

bool WorldSnapshot::operator==(const WorldSnapshot& o) const {
    return demo == o.demo && running == o.running && fitMode == o.fitMode &&
           tracking == o.tracking && stepCount == o.stepCount && time == o.time &&
           bounds.lo == o.bounds.lo && bounds.hi == o.bounds.hi && dt == o.dt &&
           runSpeed == o.runSpeed && wrap == o.wrap && cursor == o.cursor &&
           fixedTimeStep == o.fixedTimeStep && timerCount == o.timerCount &&
           timerPeriod == o.timerPeriod && secondsPerStep == o.secondsPerStep &&
           critters == o.critters && focus == o.focus && scores == o.scores &&
           random.state == o.random.state && random.counter == o.random.counter &&
           steering.steering == o.steering.steering && steering.clock == o.steering.clock &&
           backgroundPath == o.backgroundPath && backgroundPng == o.backgroundPng;
}

WorldSnapshot CaptureWorld(const CKivraDoc& doc) {
    WorldSnapshot snapshot;
    CaptureWorldInto(doc, snapshot);
    return snapshot;
}

void CaptureWorldInto(const CKivraDoc& doc, WorldSnapshot& s) {
    const World& world = doc.m_world;
    const CritterList& list = *doc.m_pCritters;
    s.demo = doc.m_nDemo;
    s.running = doc.m_bRunning;
    s.fitMode = doc.m_nFitMode;
    s.tracking = doc.m_bTracking;
    s.stepCount = doc.m_nStepCount;
    s.time = doc.m_dWorldTime;
    s.bounds = world.bounds;
    s.dt = world.dt;
    s.runSpeed = world.runSpeed;
    s.wrap = world.wrap;
    s.cursor = world.cursor;
    s.fixedTimeStep = world.FixedTimeStep();
    s.timerCount = world.timer.count;
    s.timerPeriod = world.timer.period;
    s.secondsPerStep = world.timer.secondsPerStep;
    const int n = list.Count();
    s.critters.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        CaptureCritter(*list(i), doc.Pictures(), s.critters[static_cast<std::size_t>(i)]);
    s.focus = list.Focus() ? list.Focus()->index : -1;
    s.scores = list.Scores().Entries();
    s.random = GetRandomState();
    s.steering = GetWanderSteering();
    s.backgroundPath = doc.m_strBackgroundPath;
}

namespace {

// The name of the critter's first field that is not finite, or null.
const char* FirstNotFinite(const CritterState& c) {
    const struct {
        const char* name;
        bool finite;
    } fields[] = {
        {"position", Finite(c.position)},
        {"heading", Finite(c.heading)},
        {"velocity", Finite(c.velocity)},
        {"acceleration", Finite(c.acceleration)},
        {"speed", Finite(c.speed)},
        {"minSpeed", Finite(c.minSpeed)},
        {"maxSpeed", Finite(c.maxSpeed)},
        {"radius", Finite(c.radius)},
        {"spriteScale", Finite(c.spriteScaleX) && Finite(c.spriteScaleY)},
    };
    for (const auto& field : fields) {
        if (!field.finite)
            return field.name;
    }
    for (std::size_t k = 0; k < c.parameters.size(); ++k) {
        if (!Finite(c.parameters[k]))
            return c.kind->parameters[k].name;
    }
    return nullptr;
}

}  // namespace

bool CheckSnapshot(const WorldSnapshot& s, std::string& error) {
    const int n = static_cast<int>(s.critters.size());
    if (!Finite(s.bounds.lo) || !Finite(s.bounds.hi) || s.bounds.lo.x > s.bounds.hi.x ||
        s.bounds.lo.y > s.bounds.hi.y) {
        error = "the world's bounds are not a finite rectangle";
        return false;
    }
    if (!Finite(s.dt) || !Finite(s.runSpeed) || !Finite(s.cursor) || !Finite(s.secondsPerStep) ||
        (s.fixedTimeStep && !Finite(*s.fixedTimeStep))) {
        error = "a world setting is not a finite number";
        return false;
    }
    if (s.timerPeriod < 1 || s.timerCount < 0 || s.timerCount > s.timerPeriod) {
        error = "the step timer's count or period is out of range";
        return false;
    }
    if (s.stepCount < 0) {
        error = "the step count is negative";
        return false;
    }
    if (!std::isfinite(s.time)) {
        error = "the world time is not finite";
        return false;
    }
    if (!FindFitMode(s.fitMode)) {
        error = "the fit mode is not " + FitModeIdsText();
        return false;
    }
    if (!Finite(s.steering.steering) || !Finite(s.steering.clock)) {
        error = "the wanderers' steering is not finite";
        return false;
    }
    if (s.focus < -1 || s.focus >= n) {
        error = "the focus is no critter of the world";
        return false;
    }
    for (std::size_t k = 0; k < s.scores.size(); ++k) {
        const ScoreEntry& e = s.scores[k];
        if (e.a < 0 || e.a >= n || e.b < 0 || e.b >= n) {
            error = "the score table names a critter the world does not have";
            return false;
        }
        // Ordered and each pair once, so that applying the entries gives the table written.
        if (k > 0 &&
            !(s.scores[k - 1].a < e.a || (s.scores[k - 1].a == e.a && s.scores[k - 1].b < e.b))) {
            error = "the score table holds the pair (" + std::to_string(e.a) + ", " +
                    std::to_string(e.b) + ") twice or out of order";
            return false;
        }
    }
    for (std::size_t i = 0; i < s.critters.size(); ++i) {
        const CritterState& c = s.critters[i];
        if (c.kind == nullptr) {
            error = CritterText(i) + ": unknown kind";
            return false;
        }
        if (c.parameters.size() != c.kind->parameters.size() ||
            c.links.size() != c.kind->links.size()) {
            error = CritterText(i) + ": not the parameters and links of a " + c.kind->name;
            return false;
        }
        if (!IsPictureName(c.picture)) {
            error = CritterText(i) + ": unknown picture \"" + c.picture + "\"";
            return false;
        }
        // Named, so that a world whose numbers ran away says which one (its save is refused
        // rather than written as a file that cannot be opened).
        const char* notFinite = FirstNotFinite(c);
        if (notFinite) {
            error = CritterText(i) + ": its " + notFinite + " is not a finite number";
            return false;
        }
        // The sprite is made at the scale; beyond these sizes it could not be had.
        if (c.spriteScaleX <= 0.0 || c.spriteScaleY <= 0.0 || c.spriteScaleX > 64.0 ||
            c.spriteScaleY > 64.0) {
            error = CritterText(i) + ": the sprite scale is out of range (0, 64]";
            return false;
        }
        for (const std::vector<int>& links : c.links) {
            if (!LinksInRange(links, n)) {
                error = CritterText(i) + ": a link names a critter the world does not have";
                return false;
            }
        }
    }
    return true;
}

bool SpritesFit(const WorldSnapshot& s, const SpritePictures& pictures, int canvasWidth,
                int canvasHeight, std::string& error) {
    std::int64_t total = 0;
    std::set<std::tuple<const TransparentBitmap*, double, double>> made;
    for (std::size_t i = 0; i < s.critters.size(); ++i) {
        const CritterState& c = s.critters[i];
        const TransparentBitmap* image = nullptr;
        if (!FindPicture(pictures, c.picture, image) || image == nullptr)
            continue;
        // The sides as the sprite is made (truncated), in doubles: scales are at most 64.
        const double w = std::floor(image->Width() * c.spriteScaleX);
        const double h = std::floor(image->Height() * c.spriteScaleY);
        if (w > std::max(canvasWidth, image->Width()) ||
            h > std::max(canvasHeight, image->Height())) {
            error = CritterText(i) + ": its sprite would be " + std::to_string(int(w)) + " x " +
                    std::to_string(int(h)) + " pixels, larger than the canvas (" +
                    std::to_string(canvasWidth) + " x " + std::to_string(canvasHeight) + ")";
            return false;
        }
        // Critters of the same picture and sprite size share one sprite, counted once.
        if (!made.insert({image, w, h}).second)
            continue;
        total += static_cast<std::int64_t>(std::max(w, 2.0) * std::max(h, 2.0));
        if (total > kMaxSpritePixels) {
            error = "the critters' sprites would take more than " +
                    std::to_string(kMaxSpritePixels) + " pixels (at critter " + std::to_string(i) +
                    ")";
            return false;
        }
    }
    return true;
}

void RestoreWorld(CKivraDoc& doc, const WorldSnapshot& s) {
    auto list = std::make_unique<CritterList>();
    const SpritePictures& pictures = doc.Pictures();
    for (const CritterState& state : s.critters) {
        std::unique_ptr<Critter> c = state.kind->make();
        const TransparentBitmap* image = nullptr;
        FindPicture(pictures, state.picture, image);
        c->SetImage(image);
        c->SetSpriteScale(state.spriteScaleX, state.spriteScaleY);
        c->active = state.active;
        c->position = state.position;
        c->heading = state.heading;
        c->speed = state.speed;
        c->minSpeed = state.minSpeed;
        c->maxSpeed = state.maxSpeed;
        c->velocity = state.velocity;
        c->acceleration = state.acceleration;
        c->radius = state.radius;
        c->score = state.score;
        list->Add(std::move(c));
    }
    const int n = list->Count();
    for (int i = 0; i < n; ++i)
        ApplyKindFields(s.critters[static_cast<std::size_t>(i)], *list, *(*list)(i));
    for (const ScoreEntry& e : s.scores)
        list->SetScore(e.a, e.b, e.value);
    list->SetFocus(s.focus >= 0 ? (*list)(s.focus) : nullptr);

    World& world = doc.m_world;
    world.bounds = s.bounds;
    world.runSpeed = s.runSpeed;
    world.wrap = s.wrap;
    world.cursor = s.cursor;
    world.timer.count = s.timerCount;
    world.timer.period = s.timerPeriod;
    world.timer.secondsPerStep = s.secondsPerStep;
    world.SetFixedTimeStep(s.fixedTimeStep);
    world.dt = s.dt;
    list->SetWorld(world);

    doc.m_nDemo = s.demo;
    doc.m_bRunning = s.running;
    doc.m_nFitMode = s.fitMode;
    doc.m_bTracking = s.tracking;
    doc.ReplaceCritters(std::move(list));
    doc.m_nStepCount = s.stepCount;
    doc.m_dWorldTime = s.time;
    SetRandomState(s.random);
    SetWanderSteering(s.steering);
}

std::size_t SnapshotBytes(const WorldSnapshot& s) {
    std::size_t bytes = sizeof(WorldSnapshot) + s.backgroundPath.capacity() +
                        s.backgroundPng.capacity() + s.scores.capacity() * sizeof(ScoreEntry) +
                        s.critters.capacity() * sizeof(CritterState);
    for (const CritterState& c : s.critters) {
        bytes += c.picture.capacity() + c.parameters.capacity() * sizeof(double) +
                 c.links.capacity() * sizeof(std::vector<int>);
        for (const std::vector<int>& links : c.links)
            bytes += links.capacity() * sizeof(int);
    }
    return bytes;
}
