#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "kivra/sprites/sprite_pictures.h"
#include "kivra/world/critter.h"
#include "kivra/world/critter_fields.h"

// The kinds of critter, one row each: the one place that lists them. World files, snapshots,
// the editor and its palette, and anything that sweeps over kinds' parameters go through this
// table and never name a kind's class.
struct CritterKind {
    const char* name;   // the class name, as Critter::KindName gives it and world files write it
    const char* label;  // the palette's name for it ("Spring Magnet"); null: not offered there
    // The picture a critter of the kind gets when the editor adds one: each kind has its own, so
    // the palette tells them apart. Null for a kind the palette does not offer.
    const TransparentBitmap* SpritePictures::*picture;
    // A new critter of the kind, made by its constructor, which draws from the random
    // generator as it does for the demos.
    std::unique_ptr<Critter> (*make)();
    std::span<const KindParameter> parameters;  // in the order files write them
    std::span<const KindLinkList> links;        // likewise

    double& Parameter(Critter& critter, std::size_t i) const {
        return critter.*parameters[i].field;
    }
    double Parameter(const Critter& critter, std::size_t i) const {
        return critter.*parameters[i].field;
    }
    CritterLinks& Links(Critter& critter, std::size_t i) const { return critter.*links[i].field; }
    const CritterLinks& Links(const Critter& critter, std::size_t i) const {
        return critter.*links[i].field;
    }
    // The first of the kind's link lists that holds springs; null for a kind that holds none.
    const KindLinkList* Springs() const;
    // Whether the palette offers the kind.
    bool Offered() const { return label != nullptr; }
};

// Every kind, the plain Critter first, then in the order the editor's palette shows them.
std::span<const CritterKind> CritterKinds();

// The kind of that name (exact spelling); null for a name no kind has.
const CritterKind* FindCritterKind(std::string_view name);
// The kind of an existing critter. Every class of critter has a row; one without (a
// programming mistake) is taken for a plain Critter.
const CritterKind& KindOf(const Critter& critter);

// A kind's parameter by its full name: the kind's name, a dot, the parameter's name.
struct KindParameterRef {
    const CritterKind* kind = nullptr;
    std::size_t index = 0;  // into kind->parameters

    explicit operator bool() const { return kind != nullptr; }
    const KindParameter& Parameter() const { return kind->parameters[index]; }
};
// Null (false) for a name that is no kind's parameter.
KindParameterRef FindKindParameter(std::string_view fullName);
std::string FullParameterName(const CritterKind& kind, const KindParameter& parameter);
