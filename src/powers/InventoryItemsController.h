#pragma once
// The menu's power list: the player's unequipped powers as a scrolling grid of power cards on a panel
// that slides in under the screens that use it (the equip and the fuse screen, each with its own top
// offset) and out of view for the others. The three equip slots belong to it as well. The list is built
// anew from the save document at every menu load, so no card outlives a level.
//
// `unequipedItems` keeps the order in which entries came (the saved order); the screens sort only what
// is shown.

#include <memory>
#include <string>
#include <vector>

#include "combat/Element.h"
#include "engine/asset/AssetSchema.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "powers/PowerUI.h"

namespace lw {

class RectTransform;
class Transform;
struct PowerSettings;

// A menu screen that shows the list, and the list's top offset below its parent's top edge there.
struct IdHeight {
    int id = 0;
    int height = 0;

    static void Describe(AssetSchema<IdHeight>& s) {
        s.Field("id", &IdHeight::id).Range(0, 3).Required();
        s.Field("height", &IdHeight::height).Min(0).Required();
    }
};

class InventoryItemsController : public Component {
public:
    std::vector<IdHeight> screensWithInv;
    RectTransform* invItems = nullptr;  // the sliding panel
    Transform* invContent = nullptr;    // parent of the entries: their order on screen
    std::string powerPrefab = PowerUI::kPoolKey;
    float moveDuration = 0.3f;
    std::vector<PowerUI*> equipedItems;    // the three slots: 0 defence, 1 target attack, 2 area attack
    std::vector<PowerUI*> unequipedItems;  // the entries, in the order they came

    // Rebuilds the list from the save document: the stored defences first, then the attacks.
    void LoadItems();
    // A new entry showing `pwr` at the end of the list; it leaves the list when it goes back to the pool.
    PowerUI* AddItem(std::shared_ptr<PowerSettings> pwr);
    void DespawnItems();
    // Slides the panel in (with that screen's offset) or out for menu screen `screenIndex`.
    void CheckPosition(int screenIndex);
    // Generates a new power into the save document's unequipped powers and saves; the list shows it from
    // the next menu load.
    void CreateAttack();
    void CreateDefence();

    // The element of the power in equip slot `index`, None when it is empty.
    Element ItemElement(int index) const;
    bool UnquipedItemWithElement(Element elem) const;
    // The first listed entry of that element, or null.
    PowerUI* UnquipedItemWithElementValue(Element elem) const;
    // Whether `entry` is one of the listed entries (not a slot, not a card back in the pool).
    bool Lists(const PowerUI* entry) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Tween slide_, top_;
};

}  // namespace lw
