/*
 * Rolls one item of a random type and passes it to the onItemDrop listeners. SetAsDropCreator must
 * supply an inventory first; without one CreateDrop does nothing, and despawning clears it again.
 */
#include "combat/DropController.h"

#include "engine/core/Log.h"
#include "engine/signal/SignalRegistry.h"
#include "powers/InventoryController.h"
#include "powers/InventoryItemInfo.h"
#include "powers/LootGenerator.h"
#include "util/Enum.h"

namespace lw {

// How the driver shows a dropped item.
static nlohmann::json SignalArgToJson(const std::shared_ptr<InventoryItemInfo>& item) {
    if (!item) return nullptr;
    return {{"itemType", static_cast<int>(item->itemType)}, {"rareness", item->rareness}};
}

void DropController::RegisterSignals() {
    static bool done = false;
    if (done) return;
    done = true;
    SignalRegistry::Register("DropController.onItemDrop", onItemDrop);
}

void DropController::SetAsDropCreator(InventoryController* stats) {
    statsToBase = stats;
}

void DropController::CreateDrop() {
    if (!statsToBase) return;
    const LootGenerator* loot = LootGenerator::inst();
    if (!loot) {
        Log::Warning("DropController: no LootGenerator asset, so no item drops");
        return;
    }
    const InventoryItemType type = Enum<InventoryItemType>::GetRandom();
    // The type is rolled first because it decides which worn item is looked up. That item's stats
    // feed the generator; with nothing worn in that type, the overload without stats is used.
    const InventoryItemInfo* worn = statsToBase->GetItemInfo(type);
    onItemDrop.Invoke(worn ? loot->GenerateItem(worn->stats, type) : loot->GenerateItem(type));
}

void DropController::OnDespawned() {
    // A pooled object can be reused, and must not drop loot based on its previous inventory.
    statsToBase = nullptr;
}

}  // namespace lw
