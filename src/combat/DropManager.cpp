/*
 * Moves one reused graphic each time DropController signals a drop, whatever the item is. It rests
 * out of view, leaps from dropFrom to dropTo, and the tween's completion parks it again.
 */
#include "combat/DropManager.h"

#include "combat/DropController.h"
#include "engine/tween/Tweens.h"

namespace lw {

void DropManager::Start() {
    Hide();
    DropController::onItemDrop.Add([this](const std::shared_ptr<InventoryItemInfo>& item) { Drop(item); },
                                   this);
}

void DropManager::OnDestroy() {
    // The signal is static and outlives this component, so its captured pointer must go.
    DropController::onItemDrop.RemoveByKey(this);
}

void DropManager::Drop(const std::shared_ptr<InventoryItemInfo>&) {
    if (!dropGfx || !dropFrom || !dropTo) return;
    dropGfx->SetPosition(dropFrom->position());
    Tweens::Jump(*dropGfx, dropTo->position(), 1.0f, 1, animDuration).SetEase(ease).OnComplete([this] {
        Hide();
    });
}

void DropManager::Hide() {
    if (dropGfx) dropGfx->SetPosition(Vector3{0, -100.0f, 0});
}

}  // namespace lw
