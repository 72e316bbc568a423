#pragma once
// The items a level's enemies dropped since the last item choice. At the end of a loop the player loop
// asks it (as its item choice) whether there is anything to choose; if so, the item choice screen offers
// the collected items against the hero's worn ones, taking one wears it, and the collection starts
// again empty once the screen hides.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "map/IPlayerChoice.h"
#include "powers/InventoryItemInfo.h"

namespace lw {

class InventoryController;
class ItemSelectorControllerUI;

class LevelInventoryController : public Component, public IPlayerChoice {
public:
    std::vector<std::shared_ptr<InventoryItemInfo>> collectedItems;

    void AddItem(const std::shared_ptr<InventoryItemInfo>& item);
    // Hands the collected items, the hero's inventory and its EquipItem to the choice screen; when the
    // screen hides, empties the collection and then calls `callback`. Without a screen it does both
    // at once, so the loop never waits for a screen that is not there.
    void PlayerItemSelection(std::function<void()> callback);

    bool HasChoice() const override { return !collectedItems.empty(); }
    void ShowChoice(std::function<void()> done) override { PlayerItemSelection(std::move(done)); }

    // What Start found (null when missing or gone).
    ItemSelectorControllerUI* itemSelector() const;
    InventoryController* playerInventory() const;

    // Takes the choice screen from the level's UI and the hero's inventory from the player loop, and
    // starts collecting the enemies' drops.
    void Start() override;
    void OnDestroy() override;

private:
    Ref<ItemSelectorControllerUI> _itemSelector;
    Ref<InventoryController> _playerInventory;
};

}  // namespace lw
