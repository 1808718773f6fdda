#include "kivra/world/world_edit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/world_window.h"
#include "kivra/sprites/transparent_bitmap.h"
#include "kivra/world/critter_list.h"
#include "kivra/world/world.h"

namespace {

bool InList(const CritterList& list, int i) {
    return i >= 0 && i < list.Count();
}

}  // namespace

Critter& AddCritterAt(CritterList& list, const CritterKind& kind, Vector2 at, World& world,
                      const SpritePictures& pictures, double spriteScaleX, double spriteScaleY) {
    const std::vector<ScoreEntry> scores = list.Scores().Entries();

    std::unique_ptr<Critter> owned = kind.make();
    owned->world = &world;
    owned->position = at;
    owned->velocity = Vector2(0.0, 0.0);
    owned->speed = 0.0;
    owned->spriteScaleX = spriteScaleX;
    owned->spriteScaleY = spriteScaleY;
    owned->SetImage(kind.picture ? pictures.*kind.picture : nullptr);
    Critter& added = *list.Add(std::move(owned));

    for (const ScoreEntry& e : scores)
        list.SetScore(e.a, e.b, e.value);
    return added;
}

bool RemoveCritter(CritterList& list, int i) {
    if (!InList(list, i))
        return false;
    const Critter* gone = list(i);
    for (int k = 0; k < list.Count(); ++k) {
        Critter& holder = *list(k);
        const CritterKind& kind = KindOf(holder);
        for (std::size_t l = 0; l < kind.links.size(); ++l)
            std::erase(kind.Links(holder, l), gone);
    }
    list.Remove(i);
    return true;
}

const CritterLinks* SpringPartners(const Critter& critter) {
    const KindLinkList* springs = KindOf(critter).Springs();
    return springs ? &(critter.*springs->field) : nullptr;
}

bool HoldsSprings(const Critter& critter) {
    return SpringPartners(critter) != nullptr;
}

// The spring goes into the spring list alone: a kind whose Attach links into several lists (a
// spring magnet's also makes the partner a magnet) is not asked to Attach.
bool LinkSpring(CritterList& list, int from, int to) {
    if (!InList(list, from) || !InList(list, to) || from == to)
        return false;
    Critter& holder = *list(from);
    const KindLinkList* springs = KindOf(holder).Springs();
    if (!springs)
        return false;
    AppendLink(holder.*springs->field, list(to));
    return true;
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
    std::vector<CritterField> fields = {
        {"Position x", &critter.position.x},  {"Position y", &critter.position.y},
        {"Velocity x", &critter.velocity.x},  {"Velocity y", &critter.velocity.y},
        {"Minimum speed", &critter.minSpeed}, {"Maximum speed", &critter.maxSpeed},
        {"Radius", &critter.radius},
    };
    const CritterKind& kind = KindOf(critter);
    for (std::size_t i = 0; i < kind.parameters.size(); ++i)
        fields.push_back({kind.parameters[i].label, &kind.Parameter(critter, i)});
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
