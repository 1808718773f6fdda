/*
 * Turns a document's live world into a plain value and back. Capturing walks the critter list in
 * order and replaces pointers with things that survive a rebuild: links and the focus become list
 * indices, pictures become names. RestoreWorld reverses this in passes, because an index can
 * become a pointer only once the critter it names exists. CheckSnapshot belongs before it, since
 * RestoreWorld tests nothing itself and indexes straight into the list and the score table. The
 * random generator and the wander steering are process-wide, so a restore sets them for more than
 * the one document.
 */
#include "kivra/document/world_snapshot.h"

#include <cmath>
#include <memory>
#include <utility>

#include "kivra/document/kivra_doc.h"
#include "kivra/sprites/sprite_pictures.h"
#include "kivra/world/chase_critter.h"
#include "kivra/world/critter_list.h"
#include "kivra/world/cursor_critter.h"
#include "kivra/world/fixed_critter.h"
#include "kivra/world/gravity_critter.h"
#include "kivra/world/spring_critter.h"
#include "kivra/world/spring_magnet_critter.h"
#include "kivra/world/wander_critter.h"

namespace {

// Indexed by the value of CritterKind, so the order must be that of the enumerators: kGravity is 4
// and finds "GravityCritter". The spelling must match what KindName returns, since KindOf compares
// the two.
constexpr const char* kKindNames[kCritterKindCount] = {
    "Critter",        "ChaseCritter",  "CursorCritter",       "FixedCritter",
    "GravityCritter", "SpringCritter", "SpringMagnetCritter", "WanderCritter",
};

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

// Gives a critter with its constructor's defaults, which the caller then overwrites. A plain
// kCritter, and a value outside the enumerators, reach the return at the end.
std::unique_ptr<Critter> MakeCritter(CritterKind kind) {
    switch (kind) {
        case CritterKind::kChase:
            return std::make_unique<ChaseCritter>();
        case CritterKind::kCursor:
            return std::make_unique<CursorCritter>();
        case CritterKind::kFixed:
            return std::make_unique<FixedCritter>();
        case CritterKind::kGravity:
            return std::make_unique<GravityCritter>();
        case CritterKind::kSpring:
            return std::make_unique<SpringCritter>();
        case CritterKind::kSpringMagnet:
            return std::make_unique<SpringMagnetCritter>();
        case CritterKind::kWander:
            return std::make_unique<WanderCritter>();
        case CritterKind::kCritter:
            break;
    }
    return std::make_unique<Critter>();
}

// Fills a state that may have described another critter before. What the critter's kind does not
// have must end up at its default, or two captures of equal worlds could compare unequal.
void CaptureCritter(const Critter& c, const SpritePictures& pictures, CritterState& s) {
    // Resets every number to its default while the string and the vectors are carried through the
    // temporary, so their storage is not given up. They still hold their old contents afterwards
    // and are overwritten or cleared below.
    s = CritterState{.kind = s.kind,
                     .picture = std::move(s.picture),
                     .attractors = std::move(s.attractors),
                     .springPartners = std::move(s.springPartners),
                     .predators = std::move(s.predators),
                     .prey = std::move(s.prey)};
    // The kind must be known before the switch below, which chooses its cast by it.
    KindOf(c, s.kind);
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
    // All four are cleared whatever the kind, since the switch fills only those the kind has. A
    // state that held a chaser and now takes a spring critter would otherwise keep the old
    // predators and prey.
    s.attractors.clear();
    s.springPartners.clear();
    s.predators.clear();
    s.prey.clear();
    switch (s.kind) {
        case CritterKind::kChase: {
            const auto& k = static_cast<const ChaseCritter&>(c);
            s.fleeStrength = k.fleeStrength;
            s.chaseStrength = k.chaseStrength;
            s.avoidStrength = k.avoidStrength;
            LinksToIndices(k.predators, s.predators);
            LinksToIndices(k.prey, s.prey);
            break;
        }
        case CritterKind::kCursor:
            s.followRate = static_cast<const CursorCritter&>(c).followRate;
            break;
        case CritterKind::kGravity: {
            const auto& k = static_cast<const GravityCritter&>(c);
            s.attraction = k.attraction;
            s.contactPush = k.contactPush;
            LinksToIndices(k.attractors, s.attractors);
            break;
        }
        case CritterKind::kSpring: {
            const auto& k = static_cast<const SpringCritter&>(c);
            s.springStrength = k.springStrength;
            LinksToIndices(k.springPartners, s.springPartners);
            break;
        }
        case CritterKind::kSpringMagnet: {
            const auto& k = static_cast<const SpringMagnetCritter&>(c);
            s.springStrength = k.springStrength;
            s.attraction = k.attraction;
            s.contactPush = k.contactPush;
            LinksToIndices(k.springPartners, s.springPartners);
            LinksToIndices(k.attractors, s.attractors);
            break;
        }
        case CritterKind::kWander: {
            const auto& k = static_cast<const WanderCritter&>(c);
            s.turnRange = k.turnRange;
            s.speedSpread = k.speedSpread;
            s.reactionTime = k.reactionTime;
            break;
        }
        case CritterKind::kCritter:
        case CritterKind::kFixed:
            break;
    }
}

// The mirror of the switch in CaptureCritter: a field added to one must be added to the other, or
// it is lost on the way. The casts are unchecked, so c must have been made by MakeCritter from
// this same state's kind, and the list must be complete for the links.
void ApplyKindFields(const CritterState& s, const CritterList& list, Critter& c) {
    switch (s.kind) {
        case CritterKind::kChase: {
            auto& k = static_cast<ChaseCritter&>(c);
            k.fleeStrength = s.fleeStrength;
            k.chaseStrength = s.chaseStrength;
            k.avoidStrength = s.avoidStrength;
            IndicesToLinks(s.predators, list, k.predators);
            IndicesToLinks(s.prey, list, k.prey);
            break;
        }
        case CritterKind::kCursor:
            static_cast<CursorCritter&>(c).followRate = s.followRate;
            break;
        case CritterKind::kGravity: {
            auto& k = static_cast<GravityCritter&>(c);
            k.attraction = s.attraction;
            k.contactPush = s.contactPush;
            IndicesToLinks(s.attractors, list, k.attractors);
            break;
        }
        case CritterKind::kSpring: {
            auto& k = static_cast<SpringCritter&>(c);
            k.springStrength = s.springStrength;
            IndicesToLinks(s.springPartners, list, k.springPartners);
            break;
        }
        case CritterKind::kSpringMagnet: {
            auto& k = static_cast<SpringMagnetCritter&>(c);
            k.springStrength = s.springStrength;
            k.attraction = s.attraction;
            k.contactPush = s.contactPush;
            IndicesToLinks(s.springPartners, list, k.springPartners);
            IndicesToLinks(s.attractors, list, k.attractors);
            break;
        }
        case CritterKind::kWander: {
            auto& k = static_cast<WanderCritter&>(c);
            k.turnRange = s.turnRange;
            k.speedSpread = s.speedSpread;
            k.reactionTime = s.reactionTime;
            break;
        }
        case CritterKind::kCritter:
        case CritterKind::kFixed:
            break;
    }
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

// A value outside the table gets the name of the plain critter instead of reading past the end.
const char* CritterKindName(CritterKind kind) {
    const int i = static_cast<int>(kind);
    return i >= 0 && i < kCritterKindCount ? kKindNames[i] : kKindNames[0];
}

// When no name matches, kind is left as the caller had it.
bool FindCritterKind(std::string_view name, CritterKind& kind) {
    for (int i = 0; i < kCritterKindCount; ++i) {
        if (name == kKindNames[i]) {
            kind = static_cast<CritterKind>(i);
            return true;
        }
    }
    return false;
}

bool KindOf(const Critter& critter, CritterKind& kind) {
    return FindCritterKind(critter.KindName(), kind);
}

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

// Written out field by field, so a new member of WorldSnapshot must be added here or a difference
// in it goes unnoticed. Doubles are compared exactly, without a tolerance, and a NaN makes a
// snapshot unequal even to itself.
bool WorldSnapshot::operator==(const WorldSnapshot& o) const {
    return demo == o.demo && running == o.running && fitMode == o.fitMode &&
           tracking == o.tracking && stepCount == o.stepCount && bounds.lo == o.bounds.lo &&
           bounds.hi == o.bounds.hi && dt == o.dt && runSpeed == o.runSpeed && wrap == o.wrap &&
           cursor == o.cursor && fixedTimeStep == o.fixedTimeStep && timerCount == o.timerCount &&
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

// Overwrites the fields one by one instead of assigning a fresh snapshot, which is what keeps the
// storage. backgroundPng is not touched, so a snapshot that starts without embedded bytes stays
// without them.
void CaptureWorldInto(const CKivraDoc& doc, WorldSnapshot& s) {
    const World& world = doc.m_world;
    const CritterList& list = *doc.m_pCritters;
    s.demo = doc.m_nDemo;
    s.running = doc.m_bRunning;
    s.fitMode = doc.m_nFitMode;
    s.tracking = doc.m_bTracking;
    s.stepCount = doc.m_nStepCount;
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
    // Critters that remain keep their strings and vectors for reuse by CaptureCritter. Shrinking
    // destroys those past n together with their storage.
    s.critters.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        CaptureCritter(*list(i), doc.Pictures(), s.critters[static_cast<std::size_t>(i)]);
    s.focus = list.Focus() ? list.Focus()->index : -1;
    // The factors are widened before multiplying, so the product is not computed in int. With n =
    // 3 the entry (2, 1) lies at 2 + 1 * 3 = 5; having a in the inner loop fills the table front
    // to back.
    s.scores.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (int b = 0; b < n; ++b)
        for (int a = 0; a < n; ++a)
            s.scores[static_cast<std::size_t>(a) + static_cast<std::size_t>(b) * n] =
                list.Scores().At(a, b);
    s.random = GetRandomState();
    s.steering = GetWanderSteering();
    s.backgroundPath = doc.m_strBackgroundPath;
}

// Stops at the first thing wrong and describes it; error is left alone on success. Critters are
// counted from 0 in the messages, as in the links.
bool CheckSnapshot(const WorldSnapshot& s, std::string& error) {
    const int n = static_cast<int>(s.critters.size());
    // The finite tests are needed beside the comparisons, because a comparison with NaN is false
    // and would let such a corner through. Equal corners pass, so a rectangle may have no width or
    // height.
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
    // A count equal to the period is accepted: with a period of 10, counts 0 to 10 pass.
    if (s.timerPeriod < 1 || s.timerCount < 0 || s.timerCount > s.timerPeriod) {
        error = "the step timer's count or period is out of range";
        return false;
    }
    if (s.stepCount < 0) {
        error = "the step count is negative";
        return false;
    }
    if (s.fitMode < 6000 || s.fitMode > 6002) {
        error = "the fit mode is not 6000, 6001 or 6002";
        return false;
    }
    if (!Finite(s.steering.steering) || !Finite(s.steering.clock)) {
        error = "the wanderers' steering is not finite";
        return false;
    }
    // In an empty world only -1 passes, as 0 is already not below n.
    if (s.focus < -1 || s.focus >= n) {
        error = "the focus is no critter of the world";
        return false;
    }
    // RestoreWorld reads n * n entries without looking at the size: three critters need exactly 9,
    // an empty world none.
    if (s.scores.size() != static_cast<std::size_t>(n) * static_cast<std::size_t>(n)) {
        error = "the score table is not " + std::to_string(n) + " by " + std::to_string(n);
        return false;
    }
    for (std::size_t i = 0; i < s.critters.size(); ++i) {
        const CritterState& c = s.critters[i];
        // Tested as a number, because a value cast to the enum need not be one of its enumerators.
        if (static_cast<int>(c.kind) < 0 || static_cast<int>(c.kind) >= kCritterKindCount) {
            error = CritterText(i) + ": unknown kind";
            return false;
        }
        if (!IsPictureName(c.picture)) {
            error = CritterText(i) + ": unknown picture \"" + c.picture + "\"";
            return false;
        }
        // Every number is tested whatever the kind, so a NaN is refused even in a field the kind
        // ignores.
        const double numbers[] = {
            c.speed,         c.minSpeed,       c.maxSpeed,     c.radius,
            c.spriteScaleX,  c.spriteScaleY,   c.followRate,   c.attraction,
            c.contactPush,   c.springStrength, c.fleeStrength, c.chaseStrength,
            c.avoidStrength, c.turnRange,      c.speedSpread,  c.reactionTime};
        bool finite =
            Finite(c.position) && Finite(c.heading) && Finite(c.velocity) && Finite(c.acceleration);
        for (double v : numbers)
            finite = finite && Finite(v);
        if (!finite) {
            error = CritterText(i) + ": a number is not finite";
            return false;
        }
        // The sprite is made at the scale; beyond these sizes it could not be had.
        if (c.spriteScaleX <= 0.0 || c.spriteScaleY <= 0.0 || c.spriteScaleX > 64.0 ||
            c.spriteScaleY > 64.0) {
            error = CritterText(i) + ": the sprite scale is out of range (0, 64]";
            return false;
        }
        // Only the range is tested: a critter may be linked to itself, or to the same one twice.
        if (!LinksInRange(c.attractors, n) || !LinksInRange(c.springPartners, n) ||
            !LinksInRange(c.predators, n) || !LinksInRange(c.prey, n)) {
            error = CritterText(i) + ": a link names a critter the world does not have";
            return false;
        }
    }
    return true;
}

// Nothing is written to the document until the new list is complete, so an allocation that throws
// while it is being built leaves the old world in place.
void RestoreWorld(CKivraDoc& doc, const WorldSnapshot& s) {
    auto list = std::make_unique<CritterList>();
    const SpritePictures& pictures = doc.Pictures();
    // First pass: make the critters without their links, which may point forward to ones not made
    // yet. They are added in snapshot order, since links, focus and scores all name them by place.
    for (const CritterState& state : s.critters) {
        std::unique_ptr<Critter> c = MakeCritter(state.kind);
        const TransparentBitmap* image = nullptr;
        // The result can be ignored: CheckSnapshot has refused unknown names, and the empty name
        // leaves the image null.
        FindPicture(pictures, state.picture, image);
        c->SetImage(image);
        c->SetSpriteScale(state.spriteScaleX, state.spriteScaleY);
        // Written after the two setters, so the snapshot's values stand even where a setter
        // touches one of these fields.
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
    // Second pass: every index now has its critter, so the links can be turned into pointers.
    for (int i = 0; i < n; ++i)
        ApplyKindFields(s.critters[static_cast<std::size_t>(i)], *list, *(*list)(i));
    // The same a + b * n layout CaptureWorldInto writes.
    for (int b = 0; b < n; ++b)
        for (int a = 0; a < n; ++a)
            list->SetScore(a, b,
                           s.scores[static_cast<std::size_t>(a) + static_cast<std::size_t>(b) * n]);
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
    // Assigned after SetFixedTimeStep, so the captured dt is the one that stands.
    world.dt = s.dt;
    // The list is given the world once the settings above are in place, and before ownership of it
    // passes to the document below.
    list->SetWorld(world);

    doc.m_nDemo = s.demo;
    doc.m_bRunning = s.running;
    doc.m_nFitMode = s.fitMode;
    doc.m_bTracking = s.tracking;
    doc.ReplaceCritters(std::move(list));
    // Set after ReplaceCritters, so the captured count stands whatever the replacement does to it.
    doc.m_nStepCount = s.stepCount;
    // These come last, so any random numbers drawn while the critters were built or swapped in do
    // not shift the restored sequence.
    SetRandomState(s.random);
    SetWanderSteering(s.steering);
}

// Counts capacity, not size, because a reused snapshot holds on to storage beyond what it
// currently fills. The result is an estimate: a short string reports a capacity even when its text
// lies inside the object, and the allocator's own overhead is not counted.
std::size_t SnapshotBytes(const WorldSnapshot& s) {
    std::size_t bytes = sizeof(WorldSnapshot) + s.backgroundPath.capacity() +
                        s.backgroundPng.capacity() + s.scores.capacity() * sizeof(int) +
                        s.critters.capacity() * sizeof(CritterState);
    // The critters' fixed part is already in the sum above; this adds what each one holds outside
    // itself.
    for (const CritterState& c : s.critters)
        bytes += c.picture.capacity() + (c.attractors.capacity() + c.springPartners.capacity() +
                                         c.predators.capacity() + c.prey.capacity()) *
                                            sizeof(int);
    return bytes;
}
