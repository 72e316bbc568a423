#pragma once
// The description panel of a power, opened by a tap on a card of the equip screen: the power's card,
// its rareness, level, description, element, number and kind, an action button (equip or unequip, set
// by the equip screen) and the upgrade: the price in coins for the next level, taken from the cost
// table by the current level, or the top-level sign once the power has reached the last level.
//
// The action runs once per opening, however often the button is tapped while the panel fades out. An
// upgrade is refused (and says why) without enough coins or at the last level; it takes the coins,
// raises the level on the shared power record (the list entry shows it too) and raises onUpgrade, which
// the menu connects to the inventory's write-back.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/signal/Signal.h"

namespace lw {

class Button;
class Image;
class ItemUIAnimationController;
class PowerUI;
class SparkBurstUI;
class Text;
class PopupUI;
struct PowerSettings;
struct PowerUpgradeSettings;

class PowerDescriptionController : public Component {
public:
    PopupUI* ui = nullptr;  // shows and hides the panel
    PowerUI* powerUI = nullptr;
    Text* rareness = nullptr;
    Text* level = nullptr;
    Text* description = nullptr;
    Text* powerElement = nullptr;
    Text* powerNum = nullptr;
    Text* powerType = nullptr;
    Image* elementIcon = nullptr;
    Image* numIcon = nullptr;
    Button* actionButton = nullptr;
    Text* actionText = nullptr;
    Button* closeButton = nullptr;               // closes without acting (optional)
    std::vector<std::string> rarenessText;       // index = rareness
    std::vector<std::string> elementIcons;       // index = element - 1
    std::vector<Color> elementColors;            // the element picture\'s tint, index = element - 1
    std::vector<std::string> numIcons;           // 0 defence percent, 1 attack damage
    std::vector<std::string> powerDescriptions;  // index = power kind number
    PowerUI* _selectedPower = nullptr;
    ItemUIAnimationController* _anim = nullptr;

    // The game's texts (designer data).
    std::string levelFormat = "Lvl {0}/10";
    std::string typeFormat = "TYPE: {0}";
    std::vector<std::string> typeNames{"Defence", "Target", "AOE"};  // index = PowerTypeId
    std::string equipText = "EQUIP";
    std::string unequipText = "UNEQUIP";
    std::string costFormat = "x{0}";

    // The upgrade.
    PowerUpgradeSettings* settings = nullptr;
    Button* upgradeButton = nullptr;
    Text* upgradeCostText = nullptr;
    Ref<GameObject> defCost;      // shown while the power can still be upgraded
    Ref<GameObject> maxCost;      // shown at the last level
    Text* refusalText = nullptr;  // why an upgrade cannot be made (optional)
    std::string notEnoughCoinsText = "Not enough coins";
    std::vector<int> costs;  // entry level - 1: the price from level to level + 1
    SparkBurstUI* upgradeVfx = nullptr;
    WiredEvent<> onUpgrade;

    void ShowDescription(PowerUI* power);
    // The action button runs `action` with the shown card once, then closes the panel.
    void SetAction(std::function<void(PowerUI*)> action);
    void SetActionText(const std::string& text);
    void ActionTextEquip();
    void ActionTextUnequip();
    void Close();
    bool isOpen() const { return open_; }

    static float GetPowerNum(const PowerSettings* power);
    std::string GetPowerType(const PowerSettings* power) const;
    static int NumIconId(const PowerSettings* power);

    // The price of the shown power's next level; -1 when the cost table has no entry for its level.
    int UpgradeCost() const;
    int maxLevel() const;
    void SetupUpgrade();
    void UpgradePower();

    void Start() override;
    void OnDestroy() override;

private:
    std::function<void(PowerUI*)> action_;
    bool actionTaken_ = false;
    bool open_ = false;
};

}  // namespace lw
