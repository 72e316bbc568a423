#pragma once
// A per-element multiplier of power damage and defence strength, as a character's stats hold them.

#include "combat/Element.h"
#include "engine/asset/AssetSchema.h"

namespace lw {

struct ElementMulti {
    Element element = Element::None;
    float multi = 1.0f;

    static void Describe(AssetSchema<ElementMulti>& s) {
        s.Field("element", &ElementMulti::element).Required();
        s.Field("multi", &ElementMulti::multi);
    }
};

}  // namespace lw
