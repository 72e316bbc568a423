/*
 * Runs the item choice from opening to closing. Setup cuts the offer to the tiles there are, keeps
 * the worn items and the action, and has Display fill the row. A tile's button carries two
 * handlers, the caller's action and CheckItems, which empties the picked place and then redraws
 * the rest or hides the screen. Place i of _currentItems belongs to tile i, so a taken item is set
 * to null and not erased.
 */
#include "ui/ItemSelectorControllerUI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "powers/InventoryController.h"
#include "ui/BlurControllerUI.h"
#include "ui/InventorySelectionItemUI.h"

namespace lw {

void ItemSelectorControllerUI::Start() {
    if (doneButton) doneButton->onClick.Add([this] { Hide(); }, this);
}

void ItemSelectorControllerUI::OnDestroy() {
    onHide.RemoveAll();
    onShow.RemoveAll();
    if (doneButton) doneButton->onClick.RemoveByKey(this);
}

bool ItemSelectorControllerUI::shown() const {
    Transform* root = buildSelectionUI.get();
    return root && root->gameObject().activeSelf();
}

void ItemSelectorControllerUI::Setup(const std::vector<std::shared_ptr<InventoryItemInfo>>& items,
                                     InventoryController* equiped, ItemAction action) {
    // The smaller size bounds the copy: of 7 items on 5 tiles the first 5 are kept, while 2 items
    // leave 3 tiles to switch off below.
    _currentItems.assign(items.begin(),
                         items.begin() + static_cast<std::ptrdiff_t>(std::min(items.size(), itemUIs.size())));
    _curentEquiped = equiped;
    _currentAction = std::move(action);
    // Counts the items still to be picked; null entries are drawn as taken and do not count.
    _itemCount = 0;
    for (const auto& item : _currentItems)
        if (item) ++_itemCount;
    // Tiles past the offer stay out of the row.
    for (size_t i = _currentItems.size(); i < itemUIs.size(); ++i)
        if (itemUIs[i]) itemUIs[i]->gameObject().SetActive(false);
    if (Transform* root = buildSelectionUI.get()) root->gameObject().SetActive(true);
    BlurControllerUI::BlurActive();
    Display();
    onShow.Invoke();
}

void ItemSelectorControllerUI::Display() {
    for (size_t i = 0; i < _currentItems.size() && i < itemUIs.size(); ++i) {
        InventorySelectionItemUI* tile = itemUIs[i];
        if (!tile) continue;
        tile->gameObject().SetActive(true);
        const std::shared_ptr<InventoryItemInfo>& item = _currentItems[i];
        if (item) {
            // Looked up again on every redraw, since a pick may have changed what is worn and the
            // remaining tiles must compare with that.
            const InventoryItemInfo* worn =
                _curentEquiped ? _curentEquiped->GetItemInfo(item->itemType) : nullptr;
            tile->Setup(item, worn, _currentAction);
            // Has to follow the tile's Setup, which removes all click handlers.
            tile->SetCallback(
                [this](const std::shared_ptr<InventoryItemInfo>& picked) { CheckItems(picked); });
        } else {
            tile->SetTaken();
        }
    }
}

void ItemSelectorControllerUI::CheckItems(const std::shared_ptr<InventoryItemInfo>& pickedItem) {
    bool found = false;
    for (auto& item : _currentItems)
        if (item && item == pickedItem) {
            // Items are matched by pointer, so two with the same stats stay distinct, and one pick
            // empties one place.
            item.reset();
            found = true;
            break;
        }
    // An item that is no longer on offer leaves the count and the tiles alone.
    if (!found) return;
    --_itemCount;
    if (_itemCount <= 0)
        Hide();
    else
        Display();
}

void ItemSelectorControllerUI::Hide() {
    for (InventorySelectionItemUI* tile : itemUIs)
        if (tile) tile->gameObject().SetActive(false);
    if (Transform* root = buildSelectionUI.get()) root->gameObject().SetActive(false);
    BlurControllerUI::BlurInactive();
    _currentItems.clear();  // what was not taken is gone
    _itemCount = 0;
    // Raised last, so listeners find the screen off and the offer empty.
    onHide.Invoke();
}

void ItemSelectorControllerUI::ActiveDoneButton(bool b) {
    if (doneButton) doneButton->gameObject().SetActive(b);
}

InventorySelectionItemUI* ItemSelectorControllerUI::GetItemUI(int index) const {
    // A bad index gives null, and so does a place in the row without a tile; callers have to
    // check.
    if (index < 0 || index >= static_cast<int>(itemUIs.size())) return nullptr;
    return itemUIs[static_cast<size_t>(index)];
}

}  // namespace lw
