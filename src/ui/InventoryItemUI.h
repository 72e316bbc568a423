#pragma once
// An item's picture: its icon on a background inside an outline in the rareness colour, or an empty slot.
// The item choice tiles, the fight display and the loot flights all draw items with it.

#include "engine/core/Component.h"
#include "powers/InventoryItemType.h"

namespace lw {

class Image;
struct InventoryItemInfo;

class InventoryItemUI : public Component {
public:
    Image* itemIcon = nullptr;
    Image* itemBg = nullptr;
    // Its colour is the rareness; an image drawn as a rim only (rimWidth > 0) takes it on the rim.
    Image* itemOutline = nullptr;
    InventoryItemType itemType = InventoryItemType::Head;  // the body slot it stands for, for its owner

    void SetupUI(const InventoryItemInfo& item);
    void EmptyUI();
};

}  // namespace lw
