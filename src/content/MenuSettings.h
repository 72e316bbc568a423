#pragma once
// The designer's values of the menu around the levels and of the game-wide interface: the tab bar, the
// screens' slide, the power list, the power cards' badges, the description panel's texts and the upgrade
// cost table, the fuse screen's warnings, the strength summary, the currencies, the settings fold-out
// and the pause screen.

#include <string>
#include <vector>

#include "engine/asset/AssetSchema.h"
#include "engine/asset/SingletonAsset.h"
#include "engine/math/Vector.h"
#include "powers/InventoryItemsController.h"

namespace lw {

// One tab of the bottom bar, in bar order.
struct MenuTab {
    std::string name;   // the object's name (driver paths)
    std::string label;  // shown when selected
    std::string icon;

    static void Describe(AssetSchema<MenuTab>& s) {
        s.Field("name", &MenuTab::name).NotEmpty().Required();
        s.Field("label", &MenuTab::label).NotEmpty().Required();
        s.Field("icon", &MenuTab::icon).NotEmpty().Required();
    }
};

struct MenuSettings : SingletonAsset<MenuSettings> {
    // The tab bar and the screens.
    std::vector<MenuTab> tabs;
    int startTab = 2;
    float tabChangeDuration = 0.2f;
    Vector2 tabWidths{216, 432};      // narrow, wide
    Vector2 tabIconHeights{92, 112};  // narrow, wide
    float screenChangeTime = 0.4f;
    int defaultScreen = 2;

    // The power list: on which screens it slides in, and how far below the screens' top it starts.
    std::vector<IdHeight> listScreens;
    float listSlideTime = 0.3f;
    Vector2 cardSize{232, 280};
    float cardSpacing = 24;

    // Power cards: the kind badges (defence, target attack, area attack) and the fusable mark.
    std::vector<std::string> typeIcons;
    std::string fuseMarkIcon;
    std::vector<std::string> slotNames;  // under the equip slots: defence, target, area

    // The description panel.
    std::vector<std::string> powerDescriptions;  // by power kind number 0 to 8
    std::vector<std::string> numIcons;           // defence percent, attack damage
    std::string levelFormat = "Lvl {0}/10";
    std::string typeFormat = "TYPE: {0}";
    std::vector<std::string> typeNames{"Defence", "Target", "AOE"};
    std::string equipText = "EQUIP";
    std::string unequipText = "UNEQUIP";
    std::string upgradeText = "Upgrade";
    std::string costFormat = "x{0}";
    std::string maxLevelText = "MAX";
    std::string notEnoughCoinsText = "Not enough coins";
    // The upgrade price by current level: entry level - 1 takes a power from level to level + 1.
    std::vector<int> upgradeCosts;

    // The fuse screen.
    std::string fuseTitle;
    std::string fuseHint;
    std::string fuseButtonText = "Fuse";
    std::string wrongPowerText = "Wrong speell";
    std::string wrongRarenessText = "Wrong rarity";
    std::string topRarenessText = "Top rarity reached";
    float warningShowTime = 0.2f;
    float warningWaitTime = 1.2f;
    float warningAlpha = 0.8f;

    // The strength summary.
    std::string attackLabel = "Attack";
    std::string defenceLabel = "Defence";
    int levelMulti = 10;
    int rarenessMulti = 20;
    float elementBarMax = 600;

    // Flights and pulses of power pictures.
    float flyTime = 0.2f;
    float flyScale = 1.5f;

    // The top bar.
    std::string coinIcon, crystalIcon, energyIcon, levelIcon;
    float coinCountTime = 0.5f;

    // The settings fold-out: closed and open paddings of its row (left, right, spacing).
    std::string settingsIcon, soundOnIcon, soundOffIcon, vibrationOnIcon, vibrationOffIcon;
    float settingsFoldTime = 0.2f;
    Vector3 foldClosed{0, 0, -96};
    Vector3 foldOpen{24, 156, 20};

    // The shop tab while it is locked.
    std::string shopLockIcon;

    // The map and shop screens.
    std::string mapTitle;
    std::string forecastCaption = "Buildings ahead";
    std::string elementWarningText;  // under the forecast when a better power waits in the list
    int reminderMinPlays = 5;        // the better-power reminder not before this many plays
    std::string pointerIcon;         // the reminder's finger
    std::string playText = "Play";
    std::string shopTitle;
    std::string shopHint;

    // The pause screen and the level's own labels.
    std::string pauseIcon, resumeIcon, homeIcon, closeIcon;
    std::string pauseTitle = "Paused";
    std::string resumeText = "Resume";
    std::string homeText = "Give up";
    std::string levelNumberFormat = "Level {0}";

    static void Describe(AssetSchema<MenuSettings>& s) {
        s.Field("tabs", &MenuSettings::tabs).NotEmpty().Required();
        s.Field("startTab", &MenuSettings::startTab).Range(0, 3);
        s.Field("tabChangeDuration", &MenuSettings::tabChangeDuration).Range(0, 2);
        s.Field("tabWidths", &MenuSettings::tabWidths);
        s.Field("tabIconHeights", &MenuSettings::tabIconHeights);
        s.Field("screenChangeTime", &MenuSettings::screenChangeTime).Range(0, 2);
        s.Field("defaultScreen", &MenuSettings::defaultScreen).Range(0, 3);
        s.Field("listScreens", &MenuSettings::listScreens).Required();
        s.Field("listSlideTime", &MenuSettings::listSlideTime).Range(0, 2);
        s.Field("cardSize", &MenuSettings::cardSize);
        s.Field("cardSpacing", &MenuSettings::cardSpacing).Range(0, 100);
        s.Field("typeIcons", &MenuSettings::typeIcons).NotEmpty().Required();
        s.Field("fuseMarkIcon", &MenuSettings::fuseMarkIcon).NotEmpty().Required();
        s.Field("slotNames", &MenuSettings::slotNames);
        s.Field("powerDescriptions", &MenuSettings::powerDescriptions).NotEmpty().Required();
        s.Field("numIcons", &MenuSettings::numIcons).NotEmpty().Required();
        s.Field("levelFormat", &MenuSettings::levelFormat).NotEmpty();
        s.Field("typeFormat", &MenuSettings::typeFormat).NotEmpty();
        s.Field("typeNames", &MenuSettings::typeNames).NotEmpty();
        s.Field("equipText", &MenuSettings::equipText).NotEmpty();
        s.Field("unequipText", &MenuSettings::unequipText).NotEmpty();
        s.Field("upgradeText", &MenuSettings::upgradeText).NotEmpty();
        s.Field("costFormat", &MenuSettings::costFormat).NotEmpty();
        s.Field("maxLevelText", &MenuSettings::maxLevelText).NotEmpty();
        s.Field("notEnoughCoinsText", &MenuSettings::notEnoughCoinsText).NotEmpty();
        s.Field("upgradeCosts", &MenuSettings::upgradeCosts).Min(0).NotEmpty().Required();
        s.Field("fuseTitle", &MenuSettings::fuseTitle);
        s.Field("fuseHint", &MenuSettings::fuseHint);
        s.Field("fuseButtonText", &MenuSettings::fuseButtonText).NotEmpty();
        s.Field("wrongPowerText", &MenuSettings::wrongPowerText).NotEmpty();
        s.Field("wrongRarenessText", &MenuSettings::wrongRarenessText).NotEmpty();
        s.Field("topRarenessText", &MenuSettings::topRarenessText).NotEmpty();
        s.Field("warningShowTime", &MenuSettings::warningShowTime).Range(0, 2);
        s.Field("warningWaitTime", &MenuSettings::warningWaitTime).Range(0, 5);
        s.Field("warningAlpha", &MenuSettings::warningAlpha).Range(0, 1);
        s.Field("attackLabel", &MenuSettings::attackLabel);
        s.Field("defenceLabel", &MenuSettings::defenceLabel);
        s.Field("levelMulti", &MenuSettings::levelMulti).Min(0);
        s.Field("rarenessMulti", &MenuSettings::rarenessMulti).Min(0);
        s.Field("elementBarMax", &MenuSettings::elementBarMax).Min(1);
        s.Field("flyTime", &MenuSettings::flyTime).Range(0, 2);
        s.Field("flyScale", &MenuSettings::flyScale).Range(0.5, 3);
        s.Field("coinIcon", &MenuSettings::coinIcon).NotEmpty().Required();
        s.Field("crystalIcon", &MenuSettings::crystalIcon).NotEmpty().Required();
        s.Field("energyIcon", &MenuSettings::energyIcon).NotEmpty().Required();
        s.Field("levelIcon", &MenuSettings::levelIcon).NotEmpty().Required();
        s.Field("coinCountTime", &MenuSettings::coinCountTime).Range(0, 5);
        s.Field("settingsIcon", &MenuSettings::settingsIcon).NotEmpty().Required();
        s.Field("soundOnIcon", &MenuSettings::soundOnIcon).NotEmpty().Required();
        s.Field("soundOffIcon", &MenuSettings::soundOffIcon).NotEmpty().Required();
        s.Field("vibrationOnIcon", &MenuSettings::vibrationOnIcon).NotEmpty().Required();
        s.Field("vibrationOffIcon", &MenuSettings::vibrationOffIcon).NotEmpty().Required();
        s.Field("settingsFoldTime", &MenuSettings::settingsFoldTime).Range(0, 2);
        s.Field("foldClosed", &MenuSettings::foldClosed);
        s.Field("foldOpen", &MenuSettings::foldOpen);
        s.Field("shopLockIcon", &MenuSettings::shopLockIcon).NotEmpty().Required();
        s.Field("mapTitle", &MenuSettings::mapTitle);
        s.Field("forecastCaption", &MenuSettings::forecastCaption);
        s.Field("elementWarningText", &MenuSettings::elementWarningText);
        s.Field("reminderMinPlays", &MenuSettings::reminderMinPlays).Min(0);
        s.Field("pointerIcon", &MenuSettings::pointerIcon).NotEmpty().Required();
        s.Field("playText", &MenuSettings::playText).NotEmpty();
        s.Field("shopTitle", &MenuSettings::shopTitle);
        s.Field("shopHint", &MenuSettings::shopHint);
        s.Field("pauseIcon", &MenuSettings::pauseIcon).NotEmpty().Required();
        s.Field("resumeIcon", &MenuSettings::resumeIcon).NotEmpty().Required();
        s.Field("homeIcon", &MenuSettings::homeIcon).NotEmpty().Required();
        s.Field("closeIcon", &MenuSettings::closeIcon).NotEmpty().Required();
        s.Field("pauseTitle", &MenuSettings::pauseTitle).NotEmpty();
        s.Field("resumeText", &MenuSettings::resumeText).NotEmpty();
        s.Field("homeText", &MenuSettings::homeText).NotEmpty();
        s.Field("levelNumberFormat", &MenuSettings::levelNumberFormat).NotEmpty();
    }
};

}  // namespace lw
