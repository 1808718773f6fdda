#include "kivra/world/critter_kinds.h"

#include <cassert>

#include "kivra/world/chase_critter.h"
#include "kivra/world/cursor_critter.h"
#include "kivra/world/fixed_critter.h"
#include "kivra/world/gravity_critter.h"
#include "kivra/world/spring_critter.h"
#include "kivra/world/spring_magnet_critter.h"
#include "kivra/world/wander_critter.h"

namespace {

template <class Kind>
std::unique_ptr<Critter> Make() {
    return std::make_unique<Kind>();
}

using P = SpritePictures;

// name, palette label, palette picture, factory, parameters, links
constexpr CritterKind kKinds[] = {
    {"Critter", nullptr, nullptr, Make<Critter>, {}, {}},
    {"FixedCritter", "Fixed", &P::sun, Make<FixedCritter>, {}, {}},
    {"CursorCritter", "Cursor", &P::face, Make<CursorCritter>, kCursorParameters, {}},
    {"WanderCritter", "Wander", &P::bum, Make<WanderCritter>, kWanderParameters, {}},
    {"SpringCritter", "Spring", &P::spring, Make<SpringCritter>, kSpringParameters, kSpringLinks},
    {"GravityCritter", "Gravity", &P::earth, Make<GravityCritter>, kGravityParameters,
     kGravityLinks},
    {"SpringMagnetCritter", "Spring Magnet", &P::ufo, Make<SpringMagnetCritter>,
     kSpringMagnetParameters, kSpringMagnetLinks},
    {"ChaseCritter", "Chase", &P::gnarly, Make<ChaseCritter>, kChaseParameters, kChaseLinks},
};

}  // namespace

const KindLinkList* CritterKind::Springs() const {
    for (const KindLinkList& l : links)
        if (l.springs)
            return &l;
    return nullptr;
}

std::span<const CritterKind> CritterKinds() {
    return kKinds;
}

const CritterKind* FindCritterKind(std::string_view name) {
    for (const CritterKind& kind : kKinds)
        if (name == kind.name)
            return &kind;
    return nullptr;
}

const CritterKind& KindOf(const Critter& critter) {
    const CritterKind* kind = FindCritterKind(critter.KindName());
    assert(kind != nullptr);
    return kind ? *kind : kKinds[0];
}

KindParameterRef FindKindParameter(std::string_view fullName) {
    const std::size_t dot = fullName.find('.');
    if (dot == std::string_view::npos)
        return {};
    const CritterKind* kind = FindCritterKind(fullName.substr(0, dot));
    if (!kind)
        return {};
    const std::string_view field = fullName.substr(dot + 1);
    for (std::size_t i = 0; i < kind->parameters.size(); ++i)
        if (field == kind->parameters[i].name)
            return {kind, i};
    return {};
}

std::string FullParameterName(const CritterKind& kind, const KindParameter& parameter) {
    return std::string(kind.name) + "." + parameter.name;
}
