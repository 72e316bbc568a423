#pragma once
// A menu screen that uses the shared power list (the equip screen, the fuse screen): when the screen is
// chosen it binds every list entry to its own tap action and orders the list its own way, and after
// every change it makes it raises onItemInteraction, which saves the inventory.

#include "engine/core/Component.h"
#include "engine/signal/Signal.h"

namespace lw {

class InventoryItemsController;
class InventorySortController;

template <class T>
class AbstractInventoryContext : public Component {
public:
    InventorySortController* sorter = nullptr;
    WiredEvent<> onItemInteraction;

    virtual void SetupCallbacks(InventoryItemsController& inv) { (void)inv; }
    virtual void SortItems() {}
};

}  // namespace lw
