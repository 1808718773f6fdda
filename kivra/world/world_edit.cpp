/*
 * Adds, removes, links, hit-tests and edits the critters of a list. What differs between kinds is
 * found by dynamic_cast, so a new kind has to be entered in the table, the factory and those cast
 * chains that concern it. Links are plain pointers between critters, which is why removal sweeps
 * them before the list drops its element. Field editing goes in two stages: EditableFields hands
 * out pointers into the critter, and ApplyFields checks the whole set before writing through them.
 */
#include "kivra/world/world_edit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/world_window.h"
#include "kivra/sprites/transparent_bitmap.h"
#include "kivra/world/chase_critter.h"
#include "kivra/world/critter_list.h"
#include "kivra/world/cursor_critter.h"
#include "kivra/world/fixed_critter.h"
#include "kivra/world/gravity_critter.h"
#include "kivra/world/spring_critter.h"
#include "kivra/world/spring_magnet_critter.h"
#include "kivra/world/wander_critter.h"
#include "kivra/world/world.h"

namespace {

// KindEntry indexes this table by the enum value, so the rows must stay in the order of
// PaletteKind: Spring has the value 3 and finds the fourth row.
constexpr PaletteKindEntry kKinds[] = {
    {PaletteKind::Fixed, "FixedCritter", &SpritePictures::sun},
    {PaletteKind::Cursor, "CursorCritter", &SpritePictures::face},
    {PaletteKind::Wander, "WanderCritter", &SpritePictures::bum},
    {PaletteKind::Spring, "SpringCritter", &SpritePictures::spring},
    {PaletteKind::Gravity, "GravityCritter", &SpritePictures::earth},
    {PaletteKind::SpringMagnet, "SpringMagnetCritter", &SpritePictures::ufo},
    {PaletteKind::Chase, "ChaseCritter", &SpritePictures::gnarly},
};

// Every link list a critter keeps, whatever its kind.
std::vector<CritterLinks*> LinkListsOf(Critter& critter) {
    // The pointers returned lead into the critter itself, so erasing through them changes its real
    // links. A list left out here would keep its pointer to a removed critter.
    if (auto* c = dynamic_cast<SpringCritter*>(&critter))
        return {&c->springPartners};
    if (auto* c = dynamic_cast<GravityCritter*>(&critter))
        return {&c->attractors};
    if (auto* c = dynamic_cast<SpringMagnetCritter*>(&critter))
        return {&c->springPartners, &c->attractors};
    if (auto* c = dynamic_cast<ChaseCritter*>(&critter))
        return {&c->predators, &c->prey};
    return {};
}

bool InList(const CritterList& list, int i) {
    return i >= 0 && i < list.Count();
}

}  // namespace

std::span<const PaletteKindEntry> PaletteKinds() {
    return kKinds;
}

const PaletteKindEntry& KindEntry(PaletteKind kind) {
    return kKinds[static_cast<int>(kind)];
}

std::unique_ptr<Critter> MakeCritter(PaletteKind kind) {
    switch (kind) {
        case PaletteKind::Fixed:
            return std::make_unique<FixedCritter>();
        case PaletteKind::Cursor:
            return std::make_unique<CursorCritter>();
        case PaletteKind::Wander:
            return std::make_unique<WanderCritter>();
        case PaletteKind::Spring:
            return std::make_unique<SpringCritter>();
        case PaletteKind::Gravity:
            return std::make_unique<GravityCritter>();
        case PaletteKind::SpringMagnet:
            return std::make_unique<SpringMagnetCritter>();
        case PaletteKind::Chase:
            return std::make_unique<ChaseCritter>();
    }
    return nullptr;
}

Critter& AddCritterAt(CritterList& list, PaletteKind kind, Vector2 at, World& world,
                      const SpritePictures& pictures, double spriteScaleX, double spriteScaleY) {
    const int n = list.Count();
    // The old scores are saved before the add, entry (a, b) at a + b * n: with three critters, (2,
    // 1) sits at 5.
    std::vector<int> scores(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (int b = 0; b < n; ++b)
        for (int a = 0; a < n; ++a)
            scores[static_cast<std::size_t>(a + b * n)] = list.Scores().At(a, b);

    std::unique_ptr<Critter> owned = MakeCritter(kind);
    owned->world = &world;
    owned->position = at;
    owned->velocity = Vector2(0.0, 0.0);
    owned->speed = 0.0;
    owned->spriteScaleX = spriteScaleX;
    owned->spriteScaleY = spriteScaleY;
    owned->SetImage(pictures.*KindEntry(kind).picture);
    // The list takes ownership here; the reference comes from what Add returns, as owned is empty
    // afterwards.
    Critter& added = *list.Add(std::move(owned));

    // n is still the count before the add, so only the old pairs are written back and the new row
    // and column are left alone.
    for (int b = 0; b < n; ++b)
        for (int a = 0; a < n; ++a)
            list.SetScore(a, b, scores[static_cast<std::size_t>(a + b * n)]);
    return added;
}

bool RemoveCritter(CritterList& list, int i) {
    if (!InList(list, i))
        return false;
    const Critter* gone = list(i);
    // The sweep runs while the element is still in the list and compares addresses only.
    // std::erase drops every match, so a critter linked twice to the same one loses both entries.
    for (int k = 0; k < list.Count(); ++k) {
        for (CritterLinks* links : LinkListsOf(*list(k)))
            std::erase(*links, gone);
    }
    list.Remove(i);
    return true;
}

const CritterLinks* SpringPartners(const Critter& critter) {
    if (auto* c = dynamic_cast<const SpringCritter*>(&critter))
        return &c->springPartners;
    if (auto* c = dynamic_cast<const SpringMagnetCritter*>(&critter))
        return &c->springPartners;
    return nullptr;
}

bool HoldsSprings(const Critter& critter) {
    return SpringPartners(critter) != nullptr;
}

// A SpringCritter takes springs through Attach; a SpringMagnetCritter's Attach would make the
// partner a magnet as well, so it takes the spring alone.
bool LinkSpring(CritterList& list, int from, int to) {
    if (!InList(list, from) || !InList(list, to) || from == to)
        return false;
    Critter& holder = *list(from);
    Critter* partner = list(to);
    if (auto* c = dynamic_cast<SpringCritter*>(&holder)) {
        c->Attach(partner);
        return true;
    }
    if (auto* c = dynamic_cast<SpringMagnetCritter*>(&holder)) {
        c->AddSpringPartner(partner);
        return true;
    }
    return false;
}

bool HasSpringTo(const CritterList& list, int from, int to) {
    if (!InList(list, from) || !InList(list, to))
        return false;
    // Null for a kind without springs, which the next line turns into false before it searches.
    const CritterLinks* springs = SpringPartners(*list(from));
    return springs && std::find(springs->begin(), springs->end(), list(to)) != springs->end();
}

int CritterAtPixel(const CritterList& list, const WorldWindow& window, int px, int py,
                   int minHalfSize) {
    for (int i = list.Count() - 1; i >= 0; --i) {
        const Critter& c = *list(i);
        int cx = 0;
        int cy = 0;
        if (!window.WorldToPixel(c.position, cx, cy))
            continue;
        // A sprite 6 pixels wide has a half width of 3, which a minimum of 4 raises to 4. Both
        // edges count as hits, so that box spans 9 pixels.
        int halfWidth = minHalfSize;
        int halfHeight = minHalfSize;
        if (c.sprite) {
            halfWidth = std::max(halfWidth, c.sprite->Width() / 2);
            halfHeight = std::max(halfHeight, c.sprite->Height() / 2);
        }
        if (std::abs(px - cx) <= halfWidth && std::abs(py - cy) <= halfHeight)
            return i;
    }
    return -1;
}

std::vector<CritterField> EditableFields(Critter& critter) {
    // The pointers hold only while the critter lives. The order is part of the contract with
    // ApplyFields, which matches values by position: a wanderer's turn range follows the seven
    // base fields and so has index 7.
    std::vector<CritterField> fields = {
        {"Position x", &critter.position.x},  {"Position y", &critter.position.y},
        {"Velocity x", &critter.velocity.x},  {"Velocity y", &critter.velocity.y},
        {"Minimum speed", &critter.minSpeed}, {"Maximum speed", &critter.maxSpeed},
        {"Radius", &critter.radius},
    };
    if (auto* c = dynamic_cast<CursorCritter*>(&critter)) {
        fields.push_back({"Follow rate", &c->followRate});
    } else if (auto* c = dynamic_cast<WanderCritter*>(&critter)) {
        fields.push_back({"Turn range", &c->turnRange});
        fields.push_back({"Speed spread", &c->speedSpread});
        fields.push_back({"Reaction time", &c->reactionTime});
    } else if (auto* c = dynamic_cast<SpringCritter*>(&critter)) {
        fields.push_back({"Spring strength", &c->springStrength});
    } else if (auto* c = dynamic_cast<GravityCritter*>(&critter)) {
        fields.push_back({"Attraction", &c->attraction});
        fields.push_back({"Contact push", &c->contactPush});
    } else if (auto* c = dynamic_cast<SpringMagnetCritter*>(&critter)) {
        fields.push_back({"Spring strength", &c->springStrength});
        fields.push_back({"Attraction", &c->attraction});
        fields.push_back({"Contact push", &c->contactPush});
    } else if (auto* c = dynamic_cast<ChaseCritter*>(&critter)) {
        fields.push_back({"Flee strength", &c->fleeStrength});
        fields.push_back({"Chase strength", &c->chaseStrength});
        fields.push_back({"Avoid strength", &c->avoidStrength});
    }
    return fields;
}

bool ApplyFields(Critter& critter, const std::vector<double>& values) {
    std::vector<CritterField> fields = EditableFields(critter);
    const std::size_t n = std::min(fields.size(), values.size());
    // Checked on a copy of the new values, so that a refusal leaves every field as it was.
    std::vector<double> wanted;
    // Starting from the current values lets a short list be checked against the fields it leaves
    // alone: a new minimum speed of 12 is refused if the maximum stays at 10.
    for (const CritterField& f : fields)
        wanted.push_back(*f.value);
    for (std::size_t k = 0; k < n; ++k) {
        if (!std::isfinite(values[k]))
            return false;
        wanted[k] = values[k];
    }
    // Looks a field's wanted value up by its address, so the checks below don't depend on where
    // the field stands in the list.
    auto valueOf = [&](const double* field) {
        for (std::size_t k = 0; k < fields.size(); ++k)
            if (fields[k].value == field)
                return wanted[k];
        return *field;
    };
    if (valueOf(&critter.radius) < 0.0 || valueOf(&critter.minSpeed) > valueOf(&critter.maxSpeed))
        return false;
    const Vector2 velocityBefore = critter.velocity;
    for (std::size_t k = 0; k < fields.size(); ++k)
        *fields[k].value = wanted[k];
    // Only a real change recomputes speed and heading, so applying a form with the velocity
    // untouched keeps the heading of a critter at rest. Normalize works on a copy and returns the
    // length: (3, 4) gives speed 5 and heading (0.6, 0.8).
    if (!(critter.velocity == velocityBefore)) {
        Vector2 direction = critter.velocity;
        critter.speed = direction.Normalize();
        critter.heading = direction;
    }
    return true;
}
