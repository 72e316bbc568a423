#pragma once
// Makes a chosen enemy the source of an item drop. The spawn side marks a few enemies per loop
// (SetAsDropCreator with the hero's inventory); when a marked enemy dies, CreateDrop raises onItemDrop,
// which the level's item store collects and the DropManager animates.
//
// The item comes from the loot generator: a random item type, varied around the hero's worn item of
// that type, or fresh when nothing of the type is worn.

#include <memory>

#include "engine/core/Component.h"
#include "engine/signal/Signal.h"

namespace lw {

class InventoryController;
struct InventoryItemInfo;

class DropController : public Component {
public:
    int dropPriority = 0;  // higher is chosen first as a drop source
    // The hero's inventory while this enemy is a drop source; null otherwise. The pool takes every
    // enemy back before a level's objects go, and that clears it.
    InventoryController* statsToBase = nullptr;

    static inline Signal<std::shared_ptr<InventoryItemInfo>> onItemDrop;

    // Names the signal for tools and the driver ("DropController.onItemDrop").
    static void RegisterSignals();

    void SetAsDropCreator(InventoryController* stats);
    // Nothing for an enemy that was not chosen; without a loot generator there is nothing to drop either
    // (a warning says so).
    void CreateDrop();

    void OnDespawned() override;
};

}  // namespace lw
