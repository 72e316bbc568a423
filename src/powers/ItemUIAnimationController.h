#pragma once
// Flights of pictures between places on screen: a power card flies from the list to a slot and back, an
// item or a reward picture flies to where it goes. A flight moves a temporary copy from one rectangle's
// place and size to another's, then swells it and settles it, and returns it to the object pool. The
// same motion on a rectangle that stays is a pulse in place (start and end the same).
//
// Copies still in flight when the menu's screen changes go back to the pool at once.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoSingleton.h"
#include "engine/tween/Ease.h"

namespace lw {

class RectTransform;
class Transform;
struct InventoryItemInfo;
struct PowerSettings;

class ItemUIAnimationController : public MonoSingleton<ItemUIAnimationController> {
public:
    Transform* powerPerent = nullptr;  // parent of flying power copies
    Transform* itemPerent = nullptr;   // parent of flying items and pictures
    std::string powerPrefab;           // pool keys of the copies
    std::string itemPrefab;
    std::string imgPrefab;
    float animTime = 0.2f;
    Ease ease = Ease::OutQuad;
    float scaleFactor = 1.5f;
    std::vector<Ref<GameObject>> _spawned;  // power copies in flight

    void AnimatePower(Transform* startPos, Transform* endPos, std::shared_ptr<PowerSettings> power);
    void AnimateImage(Transform* startPos, Transform* endPos, const std::string& item);
    void AnimateItem(Transform* startPos, Transform* endPos, const InventoryItemInfo& item);
    // Moves `item` from `startPos`'s place and size to `endPos`'s, swells it and settles it, then returns
    // it to the pool and calls `callback`.
    void AnimateAny(Transform* startPos, Transform* endPos, RectTransform* item,
                    std::function<void()> callback);
    // The same motion on a rectangle that stays where it ends.
    void AnimateAnyDontDestroy(Transform* startPos, Transform* endPos, RectTransform* item);
    void ScreenChange();

    int inFlight() const { return static_cast<int>(_spawned.size()); }

private:
    void Motion(Transform* startPos, Transform* endPos, RectTransform* item, std::function<void()> end);
};

}  // namespace lw
