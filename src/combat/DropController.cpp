#include "combat/DropController.h"

#include "engine/signal/SignalRegistry.h"
#include "powers/InventoryItemInfo.h"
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
    auto item = std::make_shared<InventoryItemInfo>();
    item->itemType = Enum<InventoryItemType>::GetRandom();
    onItemDrop.Invoke(item);
}

void DropController::OnDespawned() {
    statsToBase = nullptr;
}

}  // namespace lw
