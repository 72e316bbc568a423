#pragma once
// Base of the power records. A power record is shared by reference: the list entry that shows it, the
// slot that holds it and the fighting hero all point at one record, so holders keep shared pointers.
// Designed records are assets (a character's stats asset names them); the hero's records are made at
// run time from the save document.
//
// The rules that act on one power live here: fusing (PowerUp, one rareness step), upgrading (LevelUp,
// one level) and Compare, which says whether two powers can be fused. None of them checks a limit; the
// fuse and upgrade screens stop at the top rareness and level.

#include <string>

#include "combat/Element.h"
#include "engine/asset/Asset.h"
#include "engine/asset/AssetSchema.h"
#include "powers/CompareResult.h"
#include "powers/PowerTypeId.h"

namespace lw {

// The nine combinations of kind and element numbered 0 to 8: defences Fire, Earth, Water are 0 to 2,
// target attacks 3 to 5, area attacks 6 to 8. The power sprite table and the power texts go by it.
constexpr int PowerKindNumber(PowerTypeId type, Element element) {
    return static_cast<int>(type) * 3 + static_cast<int>(element) - 1;
}

struct PowerSettings : Asset {
    std::string icon;  // sprite name of the power's picture; empty: none
    int rareness = 0;  // 0 is the lowest
    int level = 1;     // 1 is the lowest
    Element element = Element::None;

    // One fuse step: rareness + 1, and the power's number grows by its value over the new rareness.
    virtual void PowerUp() = 0;
    // One upgrade step: level + 1, and the number grows by a tenth of itself (at least 1).
    virtual void LevelUp() = 0;
    // Good when `other` is the same kind and element at the same rareness (levels and numbers do not
    // count); Rareness when only the rareness differs; Power otherwise, also for a missing `other`.
    virtual CompareResult Compare(const PowerSettings* other) const = 0;
    virtual PowerTypeId TypeId() const = 0;

    int KindNumber() const { return PowerKindNumber(TypeId(), element); }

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
