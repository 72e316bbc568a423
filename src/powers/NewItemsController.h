#pragma once
// The new-item marks of the menu's tabs: the equip tab's mark shows after every level until the player
// opens the equip screen (Game.EquipedChecked keeps it across restarts); the fuse tab's mark shows at a
// menu load when the list holds a group of powers that can be fused.

#include <vector>

#include "engine/core/Component.h"

namespace lw {

class Image;
class InventoryItemsController;

class NewItemsController : public Component {
public:
    InventoryItemsController* invItems = nullptr;
    int equipId = 0;            // the equip screen's menu index
    std::vector<Image*> marks;  // 0 the equip tab's mark, 1 the fuse tab's

    void ActivateEquiped();
    void CheckEquiped(int screemId);
    void CheckFuse();

    void Start() override;
    void OnDestroy() override;

private:
    void ShowMark(size_t index, bool on);
};

}  // namespace lw
