#pragma once
// The stored form of a defence power: what the save document keeps of it. The live power and the
// conversions in both directions belong to the power model; this is plain persisted data.

#include <memory>

#include "save/StoredRange.h"
#include "save/StoredValue.h"
#include "save/UnknownMembers.h"

namespace lw {

struct DefenceSettings;

class StoredDefenceSettings {
public:
    StoredDefenceSettings() = default;
    // A persisted copy of a live power, like the attack's. Defined with the power model.
    explicit StoredDefenceSettings(const DefenceSettings& def);

    // A new live record filled from this one.
    std::shared_ptr<DefenceSettings> ConvertToScriptable() const;

    StoredValue<int> icon{0};  // id in the attack generator's icon table
    StoredValue<float> defencePercent{0.0f};
    StoredValue<int> element{0};  // Element value
    StoredValue<int> rareness{0};
    StoredValue<int> level{1};

    UnknownMembers unknownMembers;  // what a newer version stored here, written back as found

    // The members in their saved order, for the document's reader and writer.
    template <class Self, class Visit>
    static void Members(Self& self, Visit& visit) {
        visit("icon", self.icon, StoredRange::AtLeast(-1));
        visit("defencePercent", self.defencePercent);
        visit("element", self.element, StoredRange::Between(0, 3));
        visit("rareness", self.rareness, StoredRange::AtLeast(0));
        visit("level", self.level, StoredRange::AtLeast(1));
    }
};

}  // namespace lw
