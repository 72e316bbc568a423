#pragma once
// How likely buildings of one element are, in whole percent. The menu draws the three chances before a
// level; the level's automatic builder weighs its element groups by them.

#include "combat/Element.h"
#include "engine/asset/AssetSchema.h"

namespace lw {

struct ElemetChance {
    Element element = Element::None;
    int chance = 0;

    static void Describe(AssetSchema<ElemetChance>& s) {
        s.Field("element", &ElemetChance::element).Required();
        s.Field("chance", &ElemetChance::chance).Range(0, 100);
    }
};

}  // namespace lw
