/*
 * Flies pooled copies between rectangles. The spawning methods fill a copy and pass it to
 * AnimateAny, which runs the shared motion and then despawns it. Power copies are also tracked in
 * `_spawned`, so that a screen change can end their flights early; image and item copies are not
 * tracked.
 */
#include "powers/ItemUIAnimationController.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "powers/PowerUI.h"
#include "ui/InventoryItemUI.h"

namespace lw {

// Moves and resizes during the first `animTime`, then swells, then settles, each taking another
// `animTime`: 0.6 seconds in all at the default 0.2.
void ItemUIAnimationController::Motion(Transform* startPos, Transform* endPos, RectTransform* item,
                                       std::function<void()> end) {
    RectTransform* from = RectTransform::Of(startPos);
    RectTransform* to = RectTransform::Of(endPos);
    // With a rectangle missing there is nothing to animate, but `end` still runs at once, so a
    // spawned copy is returned and the caller's callback is not lost.
    if (!item || !from || !to) {
        if (end) end();
        return;
    }
    // Must come before the new tweens are made, since it works by target and would stop those too.
    Tweens::KillTweensOf(item);
    // A pulse in place starts from the item itself, so it needs no jump to the start.
    if (item != from) {
        item->SetPosition(from->position());
        item->SetSizeDelta(from->size());
    }
    Tweens::Move(*item, to->position(), animTime).SetEase(ease);
    if (item != to) Tweens::SizeDelta(*item, to->size(), animTime).SetEase(ease);
    // The sequence waits out the flight before scaling. Its target is the item, so KillTweensOf
    // reaches it as well.
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(animTime)
        .Append(Tweens::Scale(*item, scaleFactor, animTime).SetEase(ease))
        .Append(Tweens::Scale(*item, 1.0f, animTime).SetEase(ease))
        .SetTarget(item);
    if (end) s.OnComplete(std::move(end));
}

void ItemUIAnimationController::AnimateAny(Transform* startPos, Transform* endPos, RectTransform* item,
                                           std::function<void()> callback) {
    GameObject* go = item ? &item->gameObject() : nullptr;
    // A Ref instead of the raw pointer, because the object may be gone by the time the motion
    // ends.
    Ref<GameObject> ref(go);
    Motion(startPos, endPos, item, [ref, callback = std::move(callback)] {
        if (GameObject* g = ref.get()) {
            // The scale goes back to 1 before pooling, so the next user does not get a swollen
            // object.
            g->transform().SetLocalScale(Vector3::One());
            ObjectPool::Get().Despawn(g);
        }
        // Runs even when the object is gone, and after the despawn when it is not.
        if (callback) callback();
    });
}

void ItemUIAnimationController::AnimateAnyDontDestroy(Transform* startPos, Transform* endPos,
                                                      RectTransform* item) {
    Motion(startPos, endPos, item, nullptr);
}

void ItemUIAnimationController::AnimatePower(Transform* startPos, Transform* endPos,
                                             std::shared_ptr<PowerSettings> power) {
    GameObject* go = ObjectPool::Get().Spawn(powerPrefab, powerPerent);
    if (!go) return;
    if (PowerUI* card = go->GetComponent<PowerUI>()) card->SetupUI(std::move(power));
    Ref<GameObject> ref(go);
    // Has to be listed before AnimateAny: with a rectangle missing, the callback runs inside that
    // call and must find the entry to remove it.
    _spawned.push_back(ref);
    AnimateAny(startPos, endPos, go->rectTransform(), [this, ref] {
        std::erase_if(_spawned, [&](const Ref<GameObject>& r) { return r == ref || !r; });
    });
}

void ItemUIAnimationController::AnimateImage(Transform* startPos, Transform* endPos,
                                             const std::string& item) {
    GameObject* go = ObjectPool::Get().Spawn(imgPrefab, itemPerent);
    if (!go) return;
    if (auto* image = go->GetComponent<Image>()) {
        image->SetSprite(item);
        image->SetNativeSize();
    }
    AnimateAny(startPos, endPos, go->rectTransform(), nullptr);
}

void ItemUIAnimationController::AnimateItem(Transform* startPos, Transform* endPos,
                                            const InventoryItemInfo& item) {
    GameObject* go = ObjectPool::Get().Spawn(itemPrefab, itemPerent);
    if (!go) return;
    if (auto* tile = go->GetComponent<InventoryItemUI>()) tile->SetupUI(item);
    AnimateAny(startPos, endPos, go->rectTransform(), nullptr);
}

void ItemUIAnimationController::ScreenChange() {
    std::vector<Ref<GameObject>> flying;
    // Empties the member first, so the loop works on a local list that nothing called from it can
    // change.
    flying.swap(_spawned);
    for (const Ref<GameObject>& ref : flying)
        if (GameObject* go = ref.get()) {
            // Tweens are stopped before the despawn; otherwise they could go on moving an object
            // the pool has already handed out again.
            Tweens::KillTweensOf(go->rectTransform());
            go->transform().SetLocalScale(Vector3::One());
            ObjectPool::Get().Despawn(go);
        }
}

}  // namespace lw
