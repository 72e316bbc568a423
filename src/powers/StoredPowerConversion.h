#pragma once
// Stored power records back to live ones. Every conversion makes a new record: identity does not
// survive a save and a load.

#include <memory>

#include "powers/AttackSettings.h"
#include "powers/DefenceSettings.h"
#include "save/StoredAttackSettings.h"
#include "save/StoredDefenceSettings.h"

namespace lw {

inline std::shared_ptr<AttackSettings> ConvertToScriptable(const StoredAttackSettings& stored) {
    auto atk = std::make_shared<AttackSettings>();
    atk->LoadStored(stored);
    return atk;
}

inline std::shared_ptr<DefenceSettings> ConvertToScriptable(const StoredDefenceSettings& stored) {
    auto def = std::make_shared<DefenceSettings>();
    def->LoadStored(stored);
    return def;
}

}  // namespace lw
