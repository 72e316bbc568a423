#pragma once
// One tile of the item choice: the item's picture over an underlay and an effect of its rareness, its
// stats compared line by line with the item of the same type the hero wears, and the button that takes
// it. A taken tile stays in the row, empty.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "powers/InventoryItemInfo.h"

namespace lw {

class Button;
class Image;
class InventoryItemUI;
class Text;
struct ColorSettings;

class InventorySelectionItemUI : public Component {
public:
    using ItemAction = std::function<void(const std::shared_ptr<InventoryItemInfo>&)>;

    InventoryItemUI* itemUI = nullptr;
    Image* underlay = nullptr;
    Text* statsText = nullptr;
    Button* equipButton = nullptr;
    std::vector<Ref<GameObject>> rarenessVfx;  // index = rareness; an effect plays while its object is on
    std::vector<std::string> underlays;        // sprite names, index = rareness

    // Optional parts of the look: the tile's frame (its rim takes the rareness colour, the empty outline
    // once taken), a caption naming the rareness, and a mark shown on a taken tile.
    Image* frame = nullptr;
    Text* rarenessText = nullptr;
    std::vector<std::string> rarenessNames;  // index = rareness
    // A caption naming what the item is worn as ("Head", "Weapon"), from `typeNames`.
    Text* typeText = nullptr;
    std::vector<std::pair<InventoryItemType, std::string>> typeNames;
    GameObject* takenMark = nullptr;
    float underlayAlpha = 1;  // the underlay is the rareness colour at this alpha

    void Setup(const std::shared_ptr<InventoryItemInfo>& itemInfo, const InventoryItemInfo* equipedItemInfo,
               ItemAction action);
    void SetCallback(ItemAction action);
    void SetTaken();

    const std::shared_ptr<InventoryItemInfo>& itemInfo() const { return _itemInfo; }

    // The stat lines of `item` against `equiped` (null: nothing worn), in the label's rich text.
    static std::string StatsText(const InventoryItemInfo& item, const InventoryItemInfo* equiped,
                                 const ColorSettings& colors);
    // "RRGGBBAA", as the lines write colours.
    static std::string Hex(Color c);
    // A number in general format with up to seven significant digits ("15", "7.5", "10").
    static std::string Number(float value);

    void OnDisable() override;

private:
    void ShowRarenessVfx(int rareness);

    std::shared_ptr<InventoryItemInfo> _itemInfo;
};

}  // namespace lw
