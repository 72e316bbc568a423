#pragma once
// A power a chest gives, as the save document keeps it: an attack or a defence. The chest appends it to
// the unequipped powers and shows it with its reward entry.

#include <functional>
#include <variant>

#include "save/StoredAttackSettings.h"
#include "save/StoredDefenceSettings.h"

namespace lw {

class GameObject;
class Transform;

using RewardPower = std::variant<StoredAttackSettings, StoredDefenceSettings>;

// Makes the entry that shows a reward power under `parent` (built by the content, which knows the
// power card's look); its first child is what flies in.
using RewardPowerEntry = std::function<GameObject*(Transform* parent, const RewardPower& power)>;

}  // namespace lw
