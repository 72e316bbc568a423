#pragma once
// The item choice screen: a row of tiles, one per collected item, each comparing the item with the
// hero's worn item of its type. Taking an item wears it at once; the screen closes when every item is
// taken or on done.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/signal/Signal.h"
#include "powers/InventoryItemInfo.h"

namespace lw {

class Button;
class InventoryController;
class InventorySelectionItemUI;
class Transform;

class ItemSelectorControllerUI : public Component {
public:
    using ItemAction = std::function<void(const std::shared_ptr<InventoryItemInfo>&)>;

    Ref<Transform> buildSelectionUI;  // the screen's root
    std::vector<InventorySelectionItemUI*> itemUIs;
    Button* doneButton = nullptr;
    Signal<> onHide;
    Signal<> onShow;  // after Setup has put the items on their tiles (tutorials point at them)

    // Shows the first itemUIs.size() items (in collection order) against the worn ones.
    void Setup(const std::vector<std::shared_ptr<InventoryItemInfo>>& items, InventoryController* equiped,
               ItemAction action);
    void Hide();
    void ActiveDoneButton(bool b);
    InventorySelectionItemUI* GetItemUI(int index) const;
    void CheckItems(const std::shared_ptr<InventoryItemInfo>& pickedItem);

    // What is on offer now (a taken item's place is null), for the built-in player and tests.
    const std::vector<std::shared_ptr<InventoryItemInfo>>& currentItems() const { return _currentItems; }
    bool shown() const;

    void Start() override;
    void OnDestroy() override;

private:
    void Display();

    int _itemCount = 0;
    std::vector<std::shared_ptr<InventoryItemInfo>> _currentItems;
    InventoryController* _curentEquiped = nullptr;
    ItemAction _currentAction;
};

}  // namespace lw
