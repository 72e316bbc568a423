#pragma once
// The stored form of an attack power: what the save document keeps of it. The live power and the
// conversions in both directions belong to the power model; this is plain persisted data.

#include "save/StoredValue.h"

namespace lw {

class StoredAttackSettings {
public:
    StoredValue<int> icon{0};  // id in the attack generator's icon table
    StoredValue<int> damage{0};
    StoredValue<bool> area{false};  // area attack, or single target
    StoredValue<int> element{0};    // Element value
    StoredValue<int> cooldown{0};
    StoredValue<int> rareness{0};
    StoredValue<int> level{1};

    // The members in their saved order, for the document's reader and writer.
    template <class Self, class Visit>
    static void Members(Self& self, Visit& visit) {
        visit("icon", self.icon);
        visit("damage", self.damage);
        visit("area", self.area);
        visit("element", self.element);
        visit("cooldown", self.cooldown);
        visit("rareness", self.rareness);
        visit("level", self.level);
    }
};

}  // namespace lw
