#pragma once
// One equipment slot of the hero's panel: the worn item's picture in its rareness outline, or an empty
// slot showing a faint outline of what goes there.

#include "engine/core/Component.h"
#include "powers/InventoryItemType.h"

namespace lw {

class Image;
struct InventoryItemInfo;

class HudItemCard : public Component {
public:
    InventoryItemType itemType = InventoryItemType::Head;
    Image* icon = nullptr;
    Image* outline = nullptr;  // its rim takes the rareness colour
    Image* background = nullptr;

    void SetupUI(const InventoryItemInfo& item);
    void EmptyUI();
    bool isEmpty() const { return _empty; }

private:
    bool _empty = true;
};

}  // namespace lw
