#pragma once
// The stored form of an attack power: what the save document keeps of it. The live power and the
// conversions in both directions belong to the power model; this is plain persisted data.

#include <memory>

#include "save/StoredRange.h"
#include "save/StoredValue.h"
#include "save/UnknownMembers.h"

namespace lw {

struct AttackSettings;

class StoredAttackSettings {
public:
    StoredAttackSettings() = default;
    // A persisted copy of a live power: its picture becomes the picture's id in the power generator's
    // sprite table (-1 when it is not there). Defined with the power model.
    explicit StoredAttackSettings(const AttackSettings& atk);

    // A new live record filled from this one; identity does not survive a save and a load.
    std::shared_ptr<AttackSettings> ConvertToScriptable() const;

    StoredValue<int> icon{0};  // id in the attack generator's icon table
    StoredValue<int> damage{0};
    StoredValue<bool> area{false};  // area attack, or single target
    StoredValue<int> element{0};    // Element value
    StoredValue<int> cooldown{0};
    StoredValue<int> rareness{0};
    StoredValue<int> level{1};

    UnknownMembers unknownMembers;  // what a newer version stored here, written back as found

    // The members in their saved order, for the document's reader and writer.
    template <class Self, class Visit>
    static void Members(Self& self, Visit& visit) {
        visit("icon", self.icon, StoredRange::AtLeast(-1));
        visit("damage", self.damage, StoredRange::AtLeast(0));
        visit("area", self.area);
        visit("element", self.element, StoredRange::Between(0, 3));
        visit("cooldown", self.cooldown, StoredRange::AtLeast(0));
        visit("rareness", self.rareness, StoredRange::AtLeast(0));
        visit("level", self.level, StoredRange::AtLeast(1));
    }
};

}  // namespace lw
