#pragma once
// The stored form of a defence power: what the save document keeps of it. The live power and the
// conversions in both directions belong to the power model; this is plain persisted data.

#include <memory>

#include "save/StoredValue.h"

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

    // The members in their saved order, for the document's reader and writer.
    template <class Self, class Visit>
    static void Members(Self& self, Visit& visit) {
        visit("icon", self.icon);
        visit("defencePercent", self.defencePercent);
        visit("element", self.element);
        visit("rareness", self.rareness);
        visit("level", self.level);
    }
};

}  // namespace lw
