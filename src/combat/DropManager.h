#pragma once
// One per level: plays the little jump of a dropped item from the fight to the item store, then parks
// the graphic out of sight.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"

namespace lw {

struct InventoryItemInfo;

class DropManager : public Component {
public:
    Ref<Transform> dropFrom;
    Ref<Transform> dropTo;
    Ref<Transform> dropGfx;
    float animDuration = 0;  // seconds
    Ease ease = Ease::OutQuad;

    void Start() override;
    void OnDestroy() override;

    void Drop(const std::shared_ptr<InventoryItemInfo>& item);
    // Parks the graphic 100 units below the world origin.
    void Hide();
};

}  // namespace lw
