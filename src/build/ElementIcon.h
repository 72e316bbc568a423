#pragma once
// The picture that stands for an element where the menu shows the leading elements.

#include <string>

#include "combat/Element.h"
#include "engine/asset/AssetSchema.h"

namespace lw {

struct ElementIcon {
    Element elemet = Element::None;
    std::string sprite;  // sprite name

    static void Describe(AssetSchema<ElementIcon>& s) {
        s.Field("elemet", &ElementIcon::elemet).Required();
        s.Field("sprite", &ElementIcon::sprite).NotEmpty().Required();
    }
};

}  // namespace lw
