#pragma once
// Base of the power records. A power record is shared by reference: the list entry that shows it, the
// slot that holds it and the fighting hero all point at one record, so holders keep shared pointers.
// Designed records are assets (a character's stats asset names them); the hero's records are made at
// run time from the save document.

#include <string>

#include "combat/Element.h"
#include "engine/asset/Asset.h"
#include "engine/asset/AssetSchema.h"

namespace lw {

struct PowerSettings : Asset {
    std::string icon;  // sprite name of the power's picture; empty: none
    int rareness = 0;  // 0 is the lowest
    int level = 1;     // 1 is the lowest
    Element element = Element::None;

    // The fields every kind shares, for the kinds' own Describe.
    template <class T>
    static void DescribeBase(AssetSchema<T>& s) {
        s.Field("icon", &PowerSettings::icon);
        s.Field("rareness", &PowerSettings::rareness).Min(0);
        s.Field("level", &PowerSettings::level).Min(1);
        s.Field("element", &PowerSettings::element).Required();
    }

protected:
    PowerSettings() = default;
};

}  // namespace lw
