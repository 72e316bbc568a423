/*
 * Builds the whole main menu as a tree of UI objects from one settings asset and connects its
 * controllers. Each section has a builder that creates its widgets, hangs most of its controllers
 * on one shared host object and returns the pointers that later sections need. The assembling
 * function runs these builders in a fixed order, then fills in the links that cross sections:
 * inventory, equip and fuse slots, reminder, shop and the tab kept from the previous load. A
 * second function, called with the finished result, makes a tab change reach the controllers in a
 * set order. Objects refer to each other by raw pointer and, in a few places, by child name, so
 * names and tab order are part of the wiring.
 */
#include "content/MenuInterface.h"

#include <string>
#include <vector>

#include "build/BuildElementChecker.h"
#include "build/BuildElementGenerator.h"
#include "combat/StatsController.h"
#include "combat/StatsSettings.h"
#include "content/BuildingLookSettings.h"
#include "content/CharacterPrefabSettings.h"
#include "content/EnergyOffer.h"
#include "content/LevelScreensSettings.h"
#include "content/LocationCards.h"
#include "content/MenuSettings.h"
#include "content/MetaWidgets.h"
#include "content/PowerCards.h"
#include "content/ShopChest.h"
#include "content/UiBuilder.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/GameObject.h"
#include "engine/core/PerEngine.h"
#include "engine/ui/Backdrop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "game/InputController.h"
#include "game/MenuController.h"
#include "meta/CoinController.h"
#include "meta/EnergyController.h"
#include "meta/EnergyOfferUI.h"
#include "meta/EnergySettings.h"
#include "meta/LocationScrolling.h"
#include "meta/PlayButtonController.h"
#include "meta/RewardedController.h"
#include "meta/ShopController.h"
#include "powers/FuseTextController.h"
#include "powers/InventoryContext.h"
#include "powers/InventoryItemsController.h"
#include "powers/InventorySortController.h"
#include "powers/ItemUIAnimationController.h"
#include "powers/MenuPlayerStats.h"
#include "powers/NewItemsController.h"
#include "powers/PowerChangeReminder.h"
#include "powers/PowerDescriptionController.h"
#include "powers/PowerEquipController.h"
#include "powers/PowerFuseController.h"
#include "powers/PowerUI.h"
#include "powers/PowerUpgradeSettings.h"
#include "tutorial/FingerFTUEController.h"
#include "ui/GameUI.h"
#include "ui/MainMenuUI.h"
#include "ui/MenuScreenController.h"
#include "ui/MenuState.h"
#include "ui/NavBarButtonUI.h"
#include "ui/PopupUI.h"
#include "ui/SettingsUI.h"
#include "ui/SparkBurstUI.h"
#include "ui/TabNavigation.h"
#include "ui/TextAnimator.h"
#include "ui/UIContent.h"

namespace lw {

namespace {

using namespace UiBuilder;

// Reference-canvas layout (1080 x 1920), in pixels.
constexpr float kTopBar = 190;  // the top bar's height
constexpr float kTabBar = 210;  // the tab bar's height
constexpr float kMargin = 24;
// The pill is centred in the top bar: (190 - 104) / 2 leaves 43 pixels above and below it. The
// settings button uses the same height, so the row stays level.
constexpr float kPill = 104;   // height of the top bar's slots
constexpr float kSlotW = 260;  // an equip or fuse slot
constexpr float kSlotH = 300;
// Three slots and two gaps take 3 * 260 + 2 * 60 = 900 of the 1080 pixels, which leaves a margin
// of 90 at either side on both the powers and the craft screen.
constexpr float kSlotGap = 60;
// Sorting orders of the layers above the main canvas, which has order 0. Pop-ups lie lowest,
// pictures in flight pass over them, and the pointing finger is over both; keep the three values
// in this order.
constexpr int kPopupOrder = 30;
constexpr int kFlyingOrder = 35;
constexpr int kPointerOrder = 36;

// What the menu keeps from one load to the next, per engine: the tab chosen last.
struct MenuMemory {
    // -1 means that no tab has been chosen yet. It fails the range check at the end of the menu's
    // construction, so the start tab of the settings stays in force.
    int tab = -1;
};
constexpr Color kWell = Color::Rgb(0x1F2A48);
constexpr Color kGold = Palette::kRareness[3];

// A round button: half the side as corner radius makes the plate a circle, and the picture is
// inset by a fifth of the side, so a 100 pixel button shows a 60 pixel picture. The child must
// keep the name "Icon", because the settings row looks it up by that name to get the images it
// swaps.
Button* IconButton(const std::string& name, Transform* parent, const std::string& sprite, float side) {
    GameObject* go = GameObject::CreateUI(name, parent);
    auto* plate = go->AddComponent<Image>();
    plate->color = kWell;
    plate->cornerRadius = side / 2;
    plate->rimWidth = 3;
    plate->rimColor = Palette::kRim;
    auto* button = go->AddComponent<Button>();
    button->targetGraphic = plate;
    Image* icon = Icon("Icon", &go->transform(), sprite);
    Stretch(&icon->gameObject(), side * 0.2f);
    return button;
}

// A bar nobody drags: a rounded well and a fill in `fill`.
Slider* Bar(const std::string& name, Transform* parent, Color fill, float height) {
    GameObject* go = GameObject::CreateUI(name, parent);
    auto* back = go->AddComponent<Image>();
    back->color = Palette::kBackground;
    back->cornerRadius = height / 2;
    // Neither image of the bar takes raycasts, so a touch on it goes to whatever lies behind. The
    // slider serves as a display: its owner sets the value and the fill follows.
    back->raycastTarget = false;
    auto* slider = go->AddComponent<Slider>();
    slider->SetInteractable(false);
    slider->transition = Selectable::Transition::None;
    GameObject* area = GameObject::CreateUI("FillArea", &go->transform());
    Stretch(area, 3);
    GameObject* f = GameObject::CreateUI("Fill", &area->transform());
    f->rectTransform()->Stretch();
    auto* fillImage = f->AddComponent<Image>();
    fillImage->color = fill;
    // The fill area is inset by 3 pixels on each side, so the fill is 6 lower than the bar and its
    // radius shrinks with it: a bar 22 high gets a fill 16 high with radius 8. This keeps both
    // ends round.
    fillImage->cornerRadius = (height - 6) / 2;
    fillImage->raycastTarget = false;
    slider->fillRect = f->rectTransform();
    return slider;
}

// One slot of the top bar: a pill with an icon at its left and a bold number.
struct Pill {
    GameObject* go = nullptr;
    Image* icon = nullptr;
    Text* count = nullptr;
};

// Places a pill at `x` in the top bar and returns its parts, so that callers can restyle or move
// them. The icon is 80 pixels square; the number starts right of it at 102 and ends 12 pixels
// before the pill's right edge, so for a width of 236 it has 122 pixels. It does not wrap, so a
// long number stays on one line.
Pill MakePill(const std::string& name, Transform* parent, float x, float w, const std::string& sprite,
              Color tint) {
    Pill p;
    Image* back = Box(name, parent, kWell, kPill / 2, 2, Palette::kRim);
    At(back, x, (kTopBar - kPill) / 2, w, kPill);
    p.go = &back->gameObject();
    p.icon = Icon("Icon", &back->transform(), sprite, tint);
    At(p.icon, 14, 12, kPill - 24, kPill - 24);
    p.count = Label("Count", &back->transform(), "0", FontSize::kBody, true);
    p.count->alignment = TextAlign::Left;
    p.count->wrap = false;
    At(p.count, kPill - 2, 0, w - kPill - 10, kPill);
    return p;
}

// The controllers behind the top bar. The energy one is passed on to the play button, which is
// built before this bar exists.
struct TopBar {
    CoinController* coins = nullptr;
    SettingsUI* settings = nullptr;
    EnergyController* energy = nullptr;
};

// Builds the folding settings row and hands its parts to `settings`. Both fold values use x for
// the left padding, y for the right padding and z for the spacing; the width below and the closed
// state at the end rely on that same reading.
void BuildSettings(const MenuSettings& s, Transform* bar, SettingsUI* settings) {
    const float side = kPill;
    GameObject* holder = GameObject::CreateUI("Settings", bar);
    // As wide as the open row: its left padding, the two switches and the gap, and the room for the button.
    const float width = s.foldOpen.x + 2 * (side - 8) + s.foldOpen.z + s.foldOpen.y;
    // The holder is pinned to the bar's top right corner and always has the width of the open row.
    // Folding changes the padding and spacing of the layout inside it, not the size of the holder.
    Place(holder, {1, 1}, {width, side}, {-kMargin, -(kTopBar - side) / 2}, {1, 1});
    // The row folds out to the left from under the button.
    Image* row = Box("Row", &holder->transform(), Palette::kPanel, side / 2, 2, Palette::kRim);
    Stretch(&row->gameObject());
    auto* layout = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    layout->childAlignment = TextAnchor::MiddleRight;
    Button* sound = IconButton("Sound", &row->transform(), s.soundOnIcon, side - 8);
    sound->gameObject().rectTransform()->SetSizeDelta({side - 8, side - 8});
    Button* vibration = IconButton("Vibration", &row->transform(), s.vibrationOnIcon, side - 8);
    vibration->gameObject().rectTransform()->SetSizeDelta({side - 8, side - 8});
    // The button is created after the row and therefore lies over it, which lets the row slide out
    // from beneath.
    Button* open = IconButton("Button", &holder->transform(), s.settingsIcon, side);
    Place(&open->gameObject(), {1, 0.5f}, {side, side}, {0, 0}, {1, 0.5f});
    settings->settingsButton = open;
    settings->showHideDuration = s.settingsFoldTime;
    settings->settingsContentLyout = layout;
    settings->settingsContentImage = row;
    settings->paddingSettingsHide = s.foldClosed;
    settings->paddingSettingsShow = s.foldOpen;
    settings->soundButton = sound;
    // The controller needs the inner picture, not the plate, to swap the on and off sprites. The
    // lookup is not checked, so it depends on the child name given by IconButton.
    settings->soundImg = sound->gameObject().transform().Find("Icon")->gameObject().GetComponent<Image>();
    settings->soundOn = s.soundOnIcon;
    settings->soundOff = s.soundOffIcon;
    settings->vibrationButton = vibration;
    settings->vibrationImg =
        vibration->gameObject().transform().Find("Icon")->gameObject().GetComponent<Image>();
    settings->vibrationOn = s.vibrationOnIcon;
    settings->vibrationOff = s.vibrationOffIcon;
    // Closed until the first fold runs.
    row->color.a = 0;
    // The same three values that the controller was given as its closed state. Setting them here
    // as well makes the first frame match the state from which the first fold starts.
    layout->padding.left = s.foldClosed.x;
    layout->padding.right = s.foldClosed.y;
    layout->spacing = s.foldClosed.z;
}

// Lays out the bar from left to right with gaps of 16: level 24 to 244, energy 260 to 496, coins
// 512 to 708, crystals 724 to 894, while the closed settings button begins at 952. Changing the
// width of one pill means moving those after it. The coin and settings controllers go on `host`;
// the energy controller sits on its own pill.
TopBar BuildTopBar(const MenuSettings& s, Transform* parent, GameObject* host) {
    TopBar out;
    Image* bar = Box("TopBar", parent, Palette::kPanel, 0, 0);
    Place(&bar->gameObject(), {0.5f, 1}, {1080, kTopBar}, {0, 0}, {0.5f, 1});
    Transform* bt = &bar->transform();

    // The player level in a shield badge, its progress beside it; the energy and its bar.
    Pill level = MakePill("Level", bt, kMargin, 220, s.levelIcon, kGold);
    // The number moves from beside the icon onto it: it gets the icon's position and width but 6
    // pixels less height, which lifts it slightly above the middle of the badge. The dark colour
    // makes it readable on gold, and the space it leaves goes to the progress bar.
    level.count->alignment = TextAlign::Center;
    At(level.count, 14, 12, kPill - 24, kPill - 30);
    level.count->fontSize = FontSize::kSmall;
    level.count->color = Palette::kBackground;
    Slider* levelBar = Bar("Bar", &level.go->transform(), kGold, 22);
    At(levelBar, kPill + 4, (kPill - 22) / 2, 220 - kPill - 22, 22);
    // The energy: its count over the maximum, its bar, the time to the next unit under the bar, and the
    // price of a play dropping from it when one is paid.
    Pill energy = MakePill("Energy", bt, kMargin + 236, 236, s.energyIcon, MetaWidgets::kEnergy);
    At(energy.count, kPill - 6, 4, 236 - kPill, 52);
    energy.count->fontSize = FontSize::kSmall;
    Slider* energyBar = Bar("Bar", &energy.go->transform(), MetaWidgets::kEnergy, 16);
    At(energyBar, kPill - 4, 60, 236 - kPill - 20, 16);
    auto* energyC = energy.go->AddComponent<EnergyController>();
    energyC->settings = EnergySettings::inst();
    energyC->energyCount = energy.count;
    energyC->energySlider = energyBar;
    Text* refill = Label("Refill", &energy.go->transform(), "", 26);
    refill->color = Palette::kRegularText;
    refill->wrap = false;
    // The timer hangs below the pill but still inside the bar: 43 + 106 puts its top at 149, and
    // its 36 pixels end at 185 of 190.
    At(refill, 0, kPill + 2, 236, 36);
    energyC->refillTimer = refill;
    // Two objects on purpose: the holder fixes the spot at the pill's lower right corner, and the
    // text centred in it is the one handed over for animation. Its movement is therefore relative
    // to the holder, and the resting position is simply the centre.
    GameObject* paidFrom = GameObject::CreateUI("PaidFrom", &energy.go->transform());
    Place(paidFrom, {1, 0}, {120, 56}, {40, -10}, {0.5f, 0.5f});
    Text* paid = Label("Paid", &paidFrom->transform(), "", FontSize::kBody, true);
    Place(&paid->gameObject(), {0.5f, 0.5f}, {120, 56});
    paid->color = Palette::kNegative;
    energyC->energyPerPlayCount = paid;
    energyC->animated = paid->gameObject().rectTransform();
    out.energy = energyC;
    Pill coins = MakePill("Coins", bt, kMargin + 488, 196, s.coinIcon, kGold);
    Pill crystals = MakePill("Crystals", bt, kMargin + 700, 170, s.crystalIcon, Color::Rgb(0xB36BFF));

    out.coins = host->AddComponent<CoinController>();
    out.coins->coinsCount = coins.count;
    out.coins->crystalCount = crystals.count;
    out.coins->levelCount = level.count;
    out.coins->levelSlider = levelBar;
    out.coins->coinCountTime = s.coinCountTime;

    out.settings = host->AddComponent<SettingsUI>();
    BuildSettings(s, bt, out.settings);
    return out;
}

// What other sections need from the tab bar. `marks` follows the order of the tabs, and the two
// shop members stay null when there is no tab at the shop's index.
struct TabBar {
    TabNavigation* tabs = nullptr;
    std::vector<Image*> marks;  // new-item marks of the powers and craft tabs
    Image* shopIcon = nullptr;
    Button* shopButton = nullptr;
};

// Builds one button per configured tab, all at the narrow width, and registers them in order with
// the navigation. A button's index is its tab id, which is compared with MenuState, so the tabs in
// the settings must be listed in the order of that enum.
TabBar BuildTabBar(const MenuSettings& s, Transform* parent, GameObject* host) {
    TabBar out;
    Image* bar = Box("TabBar", parent, Palette::kPanel, 0, 0);
    Place(&bar->gameObject(), {0.5f, 0}, {1080, kTabBar}, {0, 0}, {0.5f, 0});
    auto* row = bar->gameObject().AddComponent<HorizontalLayoutGroup>();
    row->childAlignment = TextAnchor::MiddleCenter;
    out.tabs = host->AddComponent<TabNavigation>();
    out.tabs->startBtnIndex = s.startTab;
    out.tabs->sizeChangeDuration = s.tabChangeDuration;
    const float narrow = s.tabWidths.x;
    for (size_t i = 0; i < s.tabs.size(); ++i) {
        const MenuTab& tab = s.tabs[i];
        GameObject* go = GameObject::CreateUI(tab.name, &bar->transform());
        Place(go, {0, 0.5f}, {narrow, kTabBar - 24});
        auto* plate = go->AddComponent<Image>();
        plate->color = kWell;
        plate->cornerRadius = 40;
        auto* button = go->AddComponent<Button>();
        button->targetGraphic = plate;
        Image* icon = Icon("Icon", &go->transform(), tab.icon);
        // The icon is centred in the narrow button by a fixed distance from the left edge, not by
        // an anchor in the middle. When the button widens it therefore stays where it is and the
        // space opens to its right for the label.
        Place(&icon->gameObject(), {0, 0.5f}, {s.tabIconHeights.y, s.tabIconHeights.x}, {narrow / 2, 0});
        Text* label = Label("Label", &go->transform(), tab.label, FontSize::kBody, true);
        label->alignment = TextAlign::Left;
        label->wrap = false;
        label->color = kGold;
        // The label fills what widening adds. With widths of 150 and 400 it would start at 140 and
        // be 260 wide, ending exactly at the wide button's edge; the 10 pixels let it begin a
        // little inside the narrow part.
        Place(&label->gameObject(), {0, 0.5f}, {s.tabWidths.y - narrow + 10, 80}, {narrow - 10, 0},
              {0, 0.5f});
        auto* nav = go->AddComponent<NavBarButtonUI>();
        nav->btn = button;
        nav->text = label;
        nav->icon = icon->gameObject().rectTransform();
        nav->iconHeight = s.tabIconHeights;
        nav->minMaxButtonWidth = s.tabWidths;
        nav->_rect = go->rectTransform();
        out.tabs->navButtons.push_back(nav);
        // The tab is recognised by its position, not by its name. The marks start hidden and are
        // handed to the new-items controller later.
        if (static_cast<int>(i) == static_cast<int>(MenuState::Powers) ||
            static_cast<int>(i) == static_cast<int>(MenuState::Craft)) {
            Image* mark = Box("Mark", &go->transform(), Palette::kNegative, 16, 3, Palette::kText);
            Place(&mark->gameObject(), {0, 1}, {32, 32}, {narrow / 2 + 30, -22}, {0.5f, 0.5f});
            mark->gameObject().SetActive(false);
            out.marks.push_back(mark);
        }
        if (static_cast<int>(i) == static_cast<int>(MenuState::Shop)) {
            out.shopIcon = icon;
            out.shopButton = button;
        }
    }
    return out;
}

// A screen: full width of the screens' area, placed side by side by the screen controller.
GameObject* Screen(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::CreateUI(name, parent);
    Stretch(go);
    return go;
}

// `y` is measured down from the top of the screen's area, which already begins below the top bar.
// Centred gives back the label, so callers can go on styling it.
Text* Title(Transform* screen, const std::string& text, float y) {
    return Centred(Label("Title", screen, text, FontSize::kHeader, true), y, 1000, 80);
}

// A card sized as a slot. `hint` is the sprite that tells what belongs in it: the type icon on the
// powers screen, the fuse mark on the craft screen.
PowerUI* Slot(const std::string& name, Transform* parent, float x, float y, const std::string& hint) {
    PowerCards::Parts parts;
    parts.size = {kSlotW, kSlotH};
    parts.hint = hint;
    PowerUI* slot = PowerCards::Build(name, parent, parts);
    At(&slot->gameObject(), x, y, kSlotW, kSlotH);
    return slot;
}

// `slots` holds defence, target attack and area attack in that order. The same cards are later
// shared by the inventory and the equip controller.
struct PowersScreen {
    std::vector<PowerUI*> slots;
    MenuPlayerStats* summary = nullptr;
};

// Builds the strength summary and the equip slots. The numbers and bars are only created here; the
// summary component added to `host` receives pointers to them and fills them later, on menu load
// and after each save of the inventory.
PowersScreen BuildPowersScreen(const MenuSettings& s, Transform* screen, GameObject* host) {
    PowersScreen out;
    // The strength summary: attack and defence numbers, and one bar per element.
    Image* summary = Panel("Summary", screen);
    summary->raycastTarget = false;
    At(summary, kMargin, 20, 1080 - 2 * kMargin, 150);
    Transform* st = &summary->transform();
    // In the number icons, entry 0 is defence and entry 1 is attack, although attack is drawn
    // first. A list that is too short gives an empty sprite name instead of an access past its
    // end.
    const std::string attackIcon = s.numIcons.size() > 1 ? s.numIcons[1] : "";
    const std::string defenceIcon = s.numIcons.empty() ? "" : s.numIcons[0];
    At(Icon("AttackIcon", st, attackIcon), 28, 25, 56, 56);
    At(Label("AttackLabel", st, s.attackLabel, FontSize::kSmall), 96, 20, 200, 30)->alignment =
        TextAlign::Left;
    Text* attack = At(Label("Attack", st, "0", FontSize::kHeader, true), 96, 50, 220, 70);
    attack->alignment = TextAlign::Left;
    At(Icon("DefenceIcon", st, defenceIcon), 320, 25, 56, 56);
    At(Label("DefenceLabel", st, s.defenceLabel, FontSize::kSmall), 388, 20, 200, 30)->alignment =
        TextAlign::Left;
    Text* defence = At(Label("Defence", st, "0", FontSize::kHeader, true), 388, 50, 200, 70);
    defence->alignment = TextAlign::Left;
    // The element looks are optional. Without the asset, or without an entry for an element, the
    // bar is still made, in the text colour and with an empty sprite name, so that the three
    // pointers handed to the summary are always set.
    const LevelScreensSettings* look = LevelScreensSettings::inst();
    const char* names[] = {"FireBar", "EarthBar", "WaterBar"};
    Slider* bars[3] = {};
    for (int e = 0; e < 3; ++e) {
        Color color = Palette::kText;
        std::string sprite;
        if (look)
            for (const BuildCardElement& el : look->elements)
                if (static_cast<int>(el.element) == e + 1) color = el.color, sprite = el.icon;
        // Rows start at 24, 62 and 100. The bar is shifted down by 4 because it is 22 high and the
        // icon 30, which puts both centres on the same line: 39 in the first row.
        const float y = 24 + 38.0f * static_cast<float>(e);
        At(Icon(std::string(names[e]) + "Icon", st, sprite, color), 620, y, 30, 30);
        bars[e] = At(Bar(names[e], st, color, 22), 662, y + 4, 340, 22);
        bars[e]->SetRange(0, s.elementBarMax);
    }
    // The menu has no hero object, so a stats component of its own stands in. It starts from the
    // hero's stats in the cast settings; without that asset its starting stats are left as the
    // component creates them.
    auto* stats = host->AddComponent<StatsController>();
    if (const CharacterPrefabSettings* cast = CharacterPrefabSettings::inst())
        stats->startingStats = cast->hero.stats.get();
    out.summary = host->AddComponent<MenuPlayerStats>();
    out.summary->stats = stats;
    out.summary->attackText = attack;
    out.summary->defenceText = defence;
    out.summary->fireSlider = bars[0];
    out.summary->earthSlider = bars[1];
    out.summary->waterSlider = bars[2];
    out.summary->levelMulti = s.levelMulti;
    out.summary->rarenessMulti = s.rarenessMulti;

    // The three equip slots: defence, target attack, area attack.
    GameObject* slots = GameObject::CreateUI("Slots", screen);
    Stretch(slots);
    const char* slotObjects[] = {"Defence", "Target", "Area"};
    // (1080 - 780 - 120) / 2 = 90, so the slots stand at 90, 410 and 730 and the last one ends at
    // 990.
    const float left = (1080 - 3 * kSlotW - 2 * kSlotGap) / 2;
    for (int i = 0; i < 3; ++i) {
        const float x = left + static_cast<float>(i) * (kSlotW + kSlotGap);
        // Object names, type icons and captions are three parallel lists indexed by the slot, so
        // they must keep the same order. A missing icon or caption leaves that text or picture
        // empty, but the slot itself is still created.
        const std::string hint = i < static_cast<int>(s.typeIcons.size()) ? s.typeIcons[i] : "";
        out.slots.push_back(Slot(slotObjects[i], &slots->transform(), x, 200, hint));
        const std::string caption = i < static_cast<int>(s.slotNames.size()) ? s.slotNames[i] : "";
        Text* name =
            Label(std::string(slotObjects[i]) + "Name", &slots->transform(), caption, FontSize::kSmall);
        name->color = Palette::kRegularText;
        At(name, x, 200 + kSlotH + 8, kSlotW, 44);
    }
    return out;
}

struct CraftScreen {
    PowerFuseController* fuse = nullptr;
    FuseTextController* warning = nullptr;
};

// Builds the fuse slots, the button and the warning line. The fuse controller reports a refused
// power through events, and the warning controller shows the matching text, so neither holds a
// pointer to the other.
CraftScreen BuildCraftScreen(const MenuSettings& s, Transform* screen, GameObject* host) {
    CraftScreen out;
    Title(screen, s.fuseTitle, 16);
    Text* hint = Centred(Label("Hint", screen, s.fuseHint, FontSize::kSmall), 96, 980, 48);
    hint->color = Palette::kRegularText;
    out.fuse = host->AddComponent<PowerFuseController>();
    GameObject* slots = GameObject::CreateUI("Slots", screen);
    Stretch(slots);
    const float left = (1080 - 3 * kSlotW - 2 * kSlotGap) / 2;
    for (int i = 0; i < 3; ++i) {
        const float x = left + static_cast<float>(i) * (kSlotW + kSlotGap);
        out.fuse->powersToFuse.push_back(
            Slot("Slot" + std::to_string(i), &slots->transform(), x, 160, s.fuseMarkIcon));
        // The first slot has no sign before it. For the others the sign fills the gap at the
        // slot's left: for the slot at 410 it spans 350 to 410, and from 270 to 350 in height,
        // centred on the slot's middle at 310.
        if (i > 0) {
            Text* plus = Label("Plus" + std::to_string(i), &slots->transform(), "+", FontSize::kTitle, true);
            plus->color = Palette::kRegularText;
            At(plus, x - kSlotGap, 160 + kSlotH / 2 - 40, kSlotGap, 80);
        }
    }
    auto* burst = GameObject::CreateUI("Burst", &slots->transform());
    // Centred on the first slot: 90 + 130 - 100 = 120 and 160 + 150 - 100 = 210, so the 200 pixel
    // square has its middle at (220, 310). It is created after the slots so that the sparks lie
    // over the cards.
    At(burst, left + kSlotW / 2 - 100, 160 + kSlotH / 2 - 100, 200, 200);
    auto* vfx = burst->AddComponent<SparkBurstUI>();
    vfx->ring = Icon("Ring", &burst->transform(), "ui/ring", kGold);
    Stretch(&vfx->ring->gameObject());
    vfx->color = kGold;
    for (int i = 0; i < 8; ++i) {
        Image* spark = Icon("Spark" + std::to_string(i), &burst->transform(), s.fuseMarkIcon, kGold);
        Place(&spark->gameObject(), {0.5f, 0.5f}, {44, 44});
        vfx->sparks.push_back(spark);
    }
    burst->SetActive(false);
    out.fuse->fuseVfx = vfx;

    Button* button = TextButton("FuseButton", screen, s.fuseButtonText, kGold);
    Centred(button, 160 + kSlotH + 36, 460, 130);
    out.fuse->fuseButton = button;

    // The warning line over its fading backing.
    Image* backing = Box("Warning", screen, Palette::kBackground, 30, 2, Palette::kNegative);
    Centred(backing, 160 + kSlotH + 36 + 140, 760, 70);
    Text* text = Label("Text", &backing->transform(), "", FontSize::kBody, true);
    text->color = Palette::kNegative;
    Stretch(&text->gameObject());
    // The text swells to 1.2 times the body size and comes back to exactly the body size. The last
    // step must match the label's own font size, or the text would stay larger or smaller after
    // the first warning.
    TextAnimator* pop =
        SizePop(text, BeginStateType::AsLast,
                {{0.1f, FontSize::kBody * 1.2f, Ease::OutQuad}, {0.15f, FontSize::kBody, Ease::InOutQuad}});
    backing->gameObject().SetActive(false);
    out.warning = backing->gameObject().AddComponent<FuseTextController>();
    out.warning->anim = pop;
    out.warning->text = text;
    out.warning->bg = backing;
    out.warning->alpha = s.warningAlpha;
    out.warning->showTime = s.warningShowTime;
    out.warning->waitTime = s.warningWaitTime;
    out.warning->wrongPowerText = s.wrongPowerText;
    out.warning->wrongRarenessText = s.wrongRarenessText;
    out.warning->topRarenessText = s.topRarenessText;
    // The callbacks outlive this function, so they capture a copy of the pointer and not the local
    // `out`.
    FuseTextController* warning = out.warning;
    out.fuse->onWrongPower.Add([warning] { warning->WrongPower(); });
    out.fuse->onWrongRareness.Add([warning] { warning->WrongRareness(); });
    out.fuse->onTopRareness.Add([warning] { warning->TopRareness(); });
    return out;
}

// Builds the map screen and returns its play button. The element generator and the checker are put
// on `host`, where the checker is later fetched again by type to get its inventory. The play
// button is still without its energy controller on return, since the top bar that owns it comes
// later.
Button* BuildMapScreen(const MenuSettings& s, Transform* screen, GameObject* host) {
    Title(screen, s.mapTitle, 16);
    // The location cards go here.
    GameObject* place = GameObject::CreateUI("LocationPlace", screen);
    At(place, kMargin, 110, 1080 - 2 * kMargin, 660);

    // Which elements the next level's buildings will mostly have: the leading element twice, the second
    // one smaller beside them (drawn anew at every menu load).
    Image* forecast = Panel("ElementForecast", screen);
    Centred(forecast, 800, 620, 300);
    Text* caption = Label("Caption", &forecast->transform(), s.forecastCaption, FontSize::kSmall);
    Place(&caption->gameObject(), {0.5f, 1}, {600, 60}, {0, -44});
    auto* generator = host->AddComponent<BuildElementGenerator>();
    // Sizes and centres of the three icons, measured from the middle of the panel. They cover -245
    // to -95, -75 to 75 and 122 to 218, so the smaller one stands a little apart from the pair.
    const float sizes[] = {150, 150, 96};
    const float xs[] = {-170, 0, 170};
    for (int i = 0; i < 3; ++i) {
        GameObject* icon = GameObject::CreateUI("Element" + std::to_string(i), &forecast->transform());
        Place(icon, {0.5f, 0.42f}, {sizes[i], sizes[i]}, {xs[i], 0});
        auto* image = icon->AddComponent<Image>();
        image->preserveAspect = true;
        image->raycastTarget = false;
        generator->elementIcons.push_back(image);
    }
    // Gives the generator a sprite for each element and the chances used in the tutorial. Without
    // the asset both keep their initial state; the icons above exist either way.
    if (const BuildingLookSettings* look = BuildingLookSettings::inst()) {
        for (const ElementLook& e : look->elements) generator->elementPrites.push_back({e.element, e.icon});
        generator->valuesFTUE = look->tutorialChances;
    }
    Text* warning =
        Centred(Label("ElementWarning", screen, s.elementWarningText, FontSize::kSmall), 1112, 980, 44);
    warning->color = kGold;
    warning->gameObject().SetActive(false);
    // The checker gets the whole warning object, so it can show or hide the line by activating it.
    // The object is hidden above so that no warning is visible before a check has run.
    auto* checker = host->AddComponent<BuildElementChecker>();
    checker->wrongSpellsText = &warning->gameObject();

    // Play pays its energy (the price on the button) and loads the chosen location's level; without
    // enough energy it opens the offer of a rewarded video.
    Button* play = TextButton("PlayButton", screen, s.playText);
    Centred(play, 1160, 600, 180);
    // The button's text is created by TextButton under the name "Label". It is moved from the
    // middle to the top edge to make room for the energy price at the bottom.
    Text* label = play->transform().Find("Label")->gameObject().GetComponent<Text>();
    Place(&label->gameObject(), {0.5f, 1}, {600, 110}, {0, -14}, {0.5f, 1});
    EnergySettings* energy = EnergySettings::inst();
    auto* button = play->gameObject().AddComponent<PlayButtonController>();
    button->settings = energy;
    Text* cost = Label("Cost", &play->transform(), "", FontSize::kSmall, true);
    Place(&cost->gameObject(), {0.5f, 0}, {200, 48}, {0, 14}, {0.5f, 0});
    cost->color = MetaWidgets::kEnergy;
    button->buttonEnergyTest = cost;
    play->onClick.Add([button] { button->Play(); });
    auto* rewarded = host->AddComponent<RewardedController>();
    rewarded->settings = energy;
    // The offer is built with no parent, so it does not slide or get masked with the map screen.
    // It shares the energy settings and the rewarded-video controller made above, and is opened
    // when Play reports that the energy does not suffice.
    EnergyOfferUI* offer = EnergyOfferBuilder::Build(nullptr, energy, rewarded);
    button->onNotEnoughEnergy.Add([offer] { offer->Show(); });
    return play;
}

// Leaves an empty place of 1032 by 1000 pixels. The assembling function looks for it by the name
// "ChestPlace" and would skip the chest if the name changed.
void BuildShopScreen(const MenuSettings& s, Transform* screen) {
    Title(screen, s.shopTitle, 16);
    // The shop's chest goes here.
    GameObject* place = GameObject::CreateUI("ChestPlace", screen);
    At(place, kMargin, 110, 1080 - 2 * kMargin, 1000);
}

// Builds the scrolling list of owned powers. It lies beside the screens and not within one, so the
// powers and the craft screen share a single list that does not travel sideways with them; its
// controller moves the panel up or down for the screen shown.
InventoryItemsController* BuildList(const MenuSettings& s, Transform* parent, GameObject* host) {
    GameObject* area = GameObject::CreateUI("List", parent);
    Stretch(area)->SetOffsetMax({0, -kTopBar});
    area->rectTransform()->SetOffsetMin({0, kTabBar});
    auto* areaMask = area->AddComponent<Mask>();  // the panel slid out is out of view
    areaMask->showMaskGraphic = false;
    areaMask->cullOutside = true;
    Image* panel = Panel("Inventory", &area->transform());
    RectTransform* pr = panel->gameObject().rectTransform();
    pr->SetAnchors({0, 0}, {1, 1});
    pr->SetPivot({0.5f, 0.5f});
    pr->SetOffsetMin({0, 0});
    // The height is the distance from the area's top to the panel's top, as stated for the first
    // screen, or 600 if none is configured. On a canvas 1920 high the area has 1520 pixels, so 600
    // leaves 920 for the list.
    const int firstHeight = s.listScreens.empty() ? 600 : s.listScreens.front().height;
    pr->SetOffsetMax({0, -static_cast<float>(firstHeight)});

    Image* view = Box("View", &panel->transform(), Color::Clear());
    Stretch(&view->gameObject(), 12);
    view->raycastTarget = true;  // drags start anywhere in the view
    auto* mask = view->gameObject().AddComponent<Mask>();
    mask->showMaskGraphic = false;
    mask->cullOutside = true;  // a card's parts stay inside the card
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Elastic;

    GameObject* content = GameObject::CreateUI("Content", &view->transform());
    RectTransform* rt = content->rectTransform();
    // The content is fixed to the top of the view and stretched to its width, with the pivot at
    // its upper edge. As the grid adds rows, the size fitter makes it taller downwards, so the
    // first row stays in place when powers are added.
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({0, 0});
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = s.cardSize;
    grid->spacing = {s.cardSpacing, s.cardSpacing};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 4;
    grid->childAlignment = TextAnchor::UpperCenter;
    grid->padding.top = 16;
    grid->padding.bottom = 24;
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = rt;
    scroll->viewport = view->gameObject().rectTransform();

    auto* inv = host->AddComponent<InventoryItemsController>();
    inv->screensWithInv = s.listScreens;
    inv->invItems = pr;
    inv->invContent = &content->transform();
    inv->moveDuration = s.listSlideTime;
    return inv;
}

// Builds the card's detail window on the pop-up layer and gives all its parts and texts to one
// controller. The controller is on `host`, not inside the window, so it remains active while the
// window is hidden.
PowerDescriptionController* BuildDescription(const MenuSettings& s, Transform* parent, GameObject* host) {
    Canvas* layer = MakeCanvas("Popups", kPopupOrder, parent);
    layer->overrideSorting = true;
    Stretch(&layer->gameObject());
    GameObject* root = GameObject::CreateUI("Description", &layer->transform());
    Stretch(root);
    GameObject* shadeGo = GameObject::CreateUI("Shade", root ? &root->transform() : nullptr);
    Stretch(shadeGo);
    auto* shade = shadeGo->AddComponent<Backdrop>();
    auto* shadeButton = shadeGo->AddComponent<Button>();
    // The shade is a button over the full screen, so it shows no pressed state. It is created
    // before the panel and lies behind it: a tap beside the panel closes the window, one on the
    // panel does not reach it.
    shadeButton->transition = Selectable::Transition::None;

    Image* panel = Panel("Panel", &root->transform());
    Place(&panel->gameObject(), {0.5f, 0.5f}, {940, 1130});
    Transform* pt = &panel->transform();
    auto* d = host->AddComponent<PowerDescriptionController>();
    auto* popup = root->AddComponent<PopupUI>();
    popup->shade = shade;
    popup->panel = panel->gameObject().rectTransform();
    d->ui = popup;

    PowerCards::Parts cardParts;
    cardParts.size = {300, 362};
    // The card in this window is for display; pressing is left to the two buttons at the bottom.
    cardParts.button = false;
    d->powerUI = PowerCards::Build("Card", pt, cardParts);
    Centred(d->powerUI, 50, 300, 362);
    Button* close = IconButton("CloseButton", pt, s.closeIcon, 96);
    Place(&close->gameObject(), {1, 1}, {96, 96}, {-24, -24}, {1, 1});
    d->closeButton = close;
    shadeButton->onClick.Add([d] { d->Close(); });

    d->rareness = Centred(Label("Rareness", pt, "", FontSize::kHeader, true), 430, 860, 70);
    d->rareness->color = kGold;
    d->level = Centred(Label("Level", pt, "", FontSize::kBody), 500, 860, 56);
    d->level->color = Palette::kRegularText;
    // One line: the element, the number, the kind.
    d->elementIcon = At(Icon("ElementIcon", pt, ""), 70, 584, 56, 56);
    d->powerElement = At(Label("Element", pt, "", FontSize::kBody, true), 136, 578, 200, 68);
    d->powerElement->alignment = TextAlign::Left;
    d->numIcon = At(Icon("NumberIcon", pt, ""), 350, 584, 56, 56);
    d->powerNum = At(Label("Number", pt, "", FontSize::kBody, true), 416, 578, 150, 68);
    d->powerNum->alignment = TextAlign::Left;
    d->powerType = At(Label("Type", pt, "", FontSize::kBody, true), 580, 578, 300, 68);
    d->powerType->alignment = TextAlign::Left;
    d->description = Centred(Label("Description", pt, "", FontSize::kBody), 672, 840, 170);
    d->description->color = Palette::kRegularText;

    Button* action = TextButton("ActionButton", pt, s.equipText);
    // The two buttons are centred 215 pixels left and right of the middle. At 400 wide that leaves
    // 30 between them and 55 to each edge of the 940 pixel panel.
    Place(&action->gameObject(), {0.5f, 1}, {400, 140}, {-215, -900}, {0.5f, 1});
    d->actionButton = action;
    d->actionText = action->gameObject().transform().Find("Label")->gameObject().GetComponent<Text>();

    Button* upgrade = TextButton("UpgradeButton", pt, s.upgradeText, Palette::kPositive);
    Place(&upgrade->gameObject(), {0.5f, 1}, {400, 140}, {215, -900}, {0.5f, 1});
    Transform* ut = &upgrade->transform();
    Text* upgradeLabel = ut->Find("Label")->gameObject().GetComponent<Text>();
    Place(&upgradeLabel->gameObject(), {0.5f, 1}, {380, 70}, {0, -6}, {0.5f, 1});
    upgradeLabel->fontSize = FontSize::kBody;
    GameObject* cost = GameObject::CreateUI("Cost", ut);
    // The price and the maximum-level text take the same place at the bottom of the button, so
    // just one of them may be active. The price is shown at first; the controller gets both
    // objects to switch between them.
    Place(cost, {0.5f, 0}, {380, 62}, {0, 6}, {0.5f, 0});
    At(Icon("Coin", &cost->transform(), s.coinIcon, kGold), 110, 6, 50, 50);
    Text* price = At(Label("Price", &cost->transform(), "", FontSize::kBody, true), 168, 0, 200, 62);
    price->alignment = TextAlign::Left;
    Text* max = Label("Max", ut, s.maxLevelText, FontSize::kBody, true);
    Place(&max->gameObject(), {0.5f, 0}, {380, 62}, {0, 6}, {0.5f, 0});
    max->color = kGold;
    max->gameObject().SetActive(false);
    d->upgradeButton = upgrade;
    d->upgradeCostText = price;
    d->defCost = cost;
    d->maxCost = &max->gameObject();
    Text* refusal = Label("Refusal", pt, s.notEnoughCoinsText, FontSize::kSmall);
    refusal->color = Palette::kNegative;
    // Directly under the upgrade button, which ends at 900 + 140 = 1040. The line runs from 1050
    // to 1100 and so stays inside the panel's 1130.
    Place(&refusal->gameObject(), {0.5f, 1}, {400, 50}, {215, -1050}, {0.5f, 1});
    refusal->gameObject().SetActive(false);
    d->refusalText = refusal;
    d->notEnoughCoinsText = s.notEnoughCoinsText;

    auto* burst = GameObject::CreateUI("Burst", pt);
    // The burst covers the middle of the card: its centre is at 130 + 100 = 230, the card's at 50
    // + 181 = 231.
    Centred(burst, 130, 200, 200);
    auto* vfx = burst->AddComponent<SparkBurstUI>();
    vfx->ring = Icon("Ring", &burst->transform(), "ui/ring", Palette::kPositive);
    Stretch(&vfx->ring->gameObject());
    vfx->color = Palette::kPositive;
    for (int i = 0; i < 8; ++i) {
        Image* spark =
            Icon("Spark" + std::to_string(i), &burst->transform(), s.fuseMarkIcon, Palette::kPositive);
        Place(&spark->gameObject(), {0.5f, 0.5f}, {40, 40});
        vfx->sparks.push_back(spark);
    }
    burst->SetActive(false);
    d->upgradeVfx = vfx;

    if (const LevelScreensSettings* look = LevelScreensSettings::inst()) {
        d->rarenessText = look->rarenessNames;
        for (int e = 1; e <= 3; ++e) {
            // One entry is added for each of the elements 1 to 3 even if the settings lack it, so
            // element 1 is always at index 0 and element 3 at index 2. Skipping a missing one
            // would shift those after it to the wrong picture and colour.
            std::string sprite;
            Color color = Palette::kText;
            for (const BuildCardElement& el : look->elements)
                if (static_cast<int>(el.element) == e) sprite = el.icon, color = el.color;
            d->elementIcons.push_back(sprite);
            d->elementColors.push_back(color);
        }
    }
    d->numIcons = s.numIcons;
    d->powerDescriptions = s.powerDescriptions;
    d->levelFormat = s.levelFormat;
    d->typeFormat = s.typeFormat;
    d->typeNames = s.typeNames;
    d->equipText = s.equipText;
    d->unequipText = s.unequipText;
    d->costFormat = s.costFormat;
    d->costs = s.upgradeCosts;
    if (AssetDatabase* db = AssetDatabase::Current()) d->settings = db->FindFirst<PowerUpgradeSettings>();
    // Hidden last, once the controller holds all its parts. Hiding the root takes shade and panel
    // along, so the menu beneath can be touched again.
    root->SetActive(false);
    return d;
}

// The reminder's finger, on a layer of its own above everything of the menu.
FingerFTUEController* BuildPointer(const MenuSettings& s, Transform* parent) {
    Canvas* layer = MakeCanvas("Pointer", kPointerOrder, parent);
    layer->overrideSorting = true;
    Stretch(&layer->gameObject());
    GameObject* finger = GameObject::CreateUI("Finger", &layer->transform());
    // The fingertip is the pivot: the hand's picture points down and to the right.
    Place(finger, {0, 1}, {150, 150}, {}, {0.88f, 0.12f});
    Image* hand = Icon("Hand", &finger->transform(), s.pointerIcon, kGold);
    Stretch(&hand->gameObject());
    finger->SetActive(false);
    // The component sits on the layer and not on the finger, because the finger is switched off
    // while there is nothing to point at. The finger's pivot lies 132 pixels from its left and 18
    // from its bottom edge, so placing it at a target puts the tip there.
    auto* pointer = layer->gameObject().AddComponent<FingerFTUEController>();
    pointer->fingerGfx = finger;
    return pointer;
}

}  // namespace

// Assembles the menu and returns pointers to the parts that outside code needs; the objects
// themselves belong to the scene. Screens come first, then the list, the bars and the pop-ups, so
// that later ones lie over earlier ones.
MenuInterface BuildMenuInterface(const MenuSettings& s) {
    // Must stay the first local: it is then destroyed last, after all the fields below are set.
    // Components are added first and filled afterwards, and this object spans that whole time.
    ActivationBatch batch;
    PowerCards::RegisterPoolTemplates();
    MenuInterface out;
    out.canvas = MakeCanvas("Canvas", 0);
    Transform* ct = &out.canvas->transform();
    // A clear image over the whole canvas, created first so that it lies at the very back. It
    // gives the input controller the touches that no other widget takes.
    GameObject* touch = GameObject::CreateUI("TouchArea", ct);
    Stretch(touch);
    touch->AddComponent<Image>()->color = Color::Clear();
    touch->AddComponent<InputController>();
    GameObject* host = GameObject::CreateUI("MainMenu", ct);
    Stretch(host);
    UIContent& group = *host->AddComponent<UIContent>();
    Transform* gt = &group.transform();
    auto* menu = host->AddComponent<MainMenuUI>();

    GameObject* screens = GameObject::CreateUI("Screens", gt);
    Stretch(screens)->SetOffsetMax({0, -kTopBar});
    screens->rectTransform()->SetOffsetMin({0, kTabBar});
    // The screens beside the chosen one are out of view: neither drawn nor visited.
    auto* screensMask = screens->AddComponent<Mask>();
    screensMask->showMaskGraphic = false;
    screensMask->cullOutside = true;
    auto* screenController = host->AddComponent<MenuScreenController>();
    screenController->screenChangeTime = s.screenChangeTime;
    screenController->_defaultScreenId = s.defaultScreen;
    // Parents for the four builders below, which use fixed indices: 0 powers, 1 craft, 2 map, 3
    // shop. With fewer tabs the missing ones are filled up with the screens' area itself, so a
    // builder never gets an index out of range; the controller's own list keeps just the real
    // screens.
    std::vector<Transform*> screenParts;
    for (const MenuTab& tab : s.tabs) {
        GameObject* screen = Screen(tab.name, &screens->transform());
        screenController->screens.emplace_back(screen->rectTransform());
        screenParts.push_back(&screen->transform());
    }
    while (screenParts.size() < 4) screenParts.push_back(&screens->transform());
    // Laid out on the default screen until the first menu load places them.
    for (size_t i = 0; i < screenController->screens.size(); ++i) {
        RectTransform* r = screenController->screens[i].get();
        Vector3 p = r->localPosition();
        // Each screen is one canvas width from the next, with the default one at 0. With default
        // screen 2, the four stand at -2160, -1080, 0 and 1080.
        p.x = 1080.0f * (static_cast<float>(i) - static_cast<float>(s.defaultScreen));
        r->SetLocalPosition(p);
    }

    PowersScreen powers = BuildPowersScreen(s, screenParts[0], host);
    CraftScreen craft = BuildCraftScreen(s, screenParts[1], host);
    out.play = BuildMapScreen(s, screenParts[2], host);
    BuildShopScreen(s, screenParts[3]);
    InventoryItemsController* inv = BuildList(s, gt, host);
    TopBar top = BuildTopBar(s, gt, host);
    // Closes the link that could not be made in BuildMapScreen: the play button was built before
    // the energy controller existed.
    if (auto* pay = out.play->gameObject().GetComponent<PlayButtonController>())
        pay->energyController = top.energy;
    TabBar tabs = BuildTabBar(s, gt, host);
    PowerDescriptionController* description = BuildDescription(s, gt, host);

    menu->tabNav = tabs.tabs;
    menu->screenController = screenController;

    // Equipping and fusing share one sorter and one inventory list. The inventory also gets the
    // equip slots, the same cards that the equip controller uses, so both work on one set of
    // equipped powers.
    auto* sorter = host->AddComponent<InventorySortController>();
    sorter->invItems = inv;
    inv->equipedItems = powers.slots;
    auto* equip = host->AddComponent<PowerEquipController>();
    equip->sorter = sorter;
    equip->powerDescription = description;
    equip->eqiupedItems = powers.slots;
    craft.fuse->sorter = sorter;
    auto* context = host->AddComponent<InventoryContext>();
    context->inv = inv;
    // Which controller works with the list on which tab. The map and the shop have no entry,
    // because no power is chosen from the list there.
    context->invUsers = {{static_cast<int>(MenuState::Powers), equip},
                         {static_cast<int>(MenuState::Craft), craft.fuse}};

    // An upgrade is a change of the inventory like any other: written back at once. The strength
    // summary follows every write-back.
    description->onUpgrade.Add([context] { context->SaveChanges(false); });
    MenuPlayerStats* summary = powers.summary;
    summary->refreshOnMenuLoad = true;
    context->onSaved.Add([summary] {
        summary->UpdateStats();
        summary->DisplayDefence();
    });

    // The element check and the better-power reminder: its first step points at the powers tab and finds
    // the power, the second at that power's card.
    auto* checker = host->GetComponent<BuildElementChecker>();
    checker->inv = inv;
    context->onSaved.Add([checker] { checker->CheckElements(); });
    equip->onPowerEquip.Add([checker](const std::shared_ptr<PowerSettings>&) { checker->OnPowerChange(); });
    auto* reminder = host->AddComponent<PowerChangeReminder>();
    reminder->checker = checker;
    reminder->minPlayedTimes = s.reminderMinPlays;
    reminder->finger = BuildPointer(s, gt);
    // The first button in the bar is taken as the powers tab, in keeping with the order of the
    // tabs. The second step gets no button here, since its card is known only once the first
    // step's action has searched for the power.
    reminder->parts.resize(2);
    if (!tabs.tabs->navButtons.empty()) reminder->parts[0].activator = tabs.tabs->navButtons.front()->btn;
    reminder->parts[0].action.Add([reminder] { reminder->FindNeededPower(); });

    auto* newItems = host->AddComponent<NewItemsController>();
    newItems->invItems = inv;
    newItems->equipId = static_cast<int>(MenuState::Powers);
    newItems->marks = tabs.marks;

    auto* shop = host->AddComponent<ShopController>();
    shop->shopTab = tabs.shopButton;
    shop->tabIcon = tabs.shopIcon;
    shop->lockIcon = s.shopLockIcon;
    // Here the tab is found by the name "Shop", while the tab bar found its button and icon by
    // index, so both must describe the same entry. The sprite name is kept beside the lock's so
    // the tab's own picture can be put back.
    for (const MenuTab& tab : s.tabs)
        if (tab.name == "Shop") shop->shopIcon = tab.icon;

    // The power pictures in flight, above the pop-ups.
    Canvas* flying = MakeCanvas("Flying", kFlyingOrder, gt);
    flying->overrideSorting = true;
    Stretch(&flying->gameObject());
    auto* anim = host->AddComponent<ItemUIAnimationController>();
    anim->powerPerent = &flying->transform();
    anim->itemPerent = &flying->transform();
    anim->powerPrefab = PowerCards::kPictureKey;
    anim->animTime = s.flyTime;
    anim->scaleFactor = s.flyScale;

    // The tab chosen last is chosen again.
    MenuMemory& memory = PerEngine<MenuMemory>::Get();
    if (memory.tab >= 0 && memory.tab < static_cast<int>(tabs.tabs->navButtons.size()))
        tabs.tabs->startBtnIndex = memory.tab;
    // The callback fetches the memory anew on each call instead of capturing the reference above,
    // and so depends on nothing that belongs to this menu.
    tabs.tabs->onTabSelection.Add([](int id) { PerEngine<MenuMemory>::Get().tab = id; });

    // The location cards on the map screen follow the tabs (a swipe moves them only there) and tell the
    // play button which location to play; the shop's free chest marks the shop tab when it is ready.
    if (Transform* place = screenParts[2]->Find("LocationPlace")) {
        auto* pay = out.play->gameObject().GetComponent<PlayButtonController>();
        if (LocationScrolling* cards =
                LocationCardsBuilder::Build(place, pay, nullptr, static_cast<int>(MenuState::Map))) {
            // The cards start on the tab that will really be opened, including a remembered one,
            // since the selection event reports only later changes to them. If the builder returns
            // no cards, nothing is subscribed.
            cards->initialScreen = tabs.tabs->startBtnIndex;
            tabs.tabs->onTabSelection.Add([cards](int id) { cards->OnScreenChange(id); }, cards);
        }
    }
    if (Transform* place = screenParts[3]->Find("ChestPlace"))
        ShopChestBuilder::Build(place, tabs.shopButton);

    // Lets the game's UI reach the menu as one group. If no such UI is registered, the menu is
    // still complete and is reached through the returned struct.
    if (GameUI* ui = GameUI::registered()) ui->mainMenuUI = &group;
    out.group = &group;
    out.menu = menu;
    out.inventory = inv;
    out.context = context;
    out.fuse = craft.fuse;
    out.newItems = newItems;
    out.flights = anim;
    out.checker = checker;
    return out;
}

// Connects a finished menu to the controller that handles tab changes; call it after
// BuildMenuInterface. Without a menu or its tab navigation it returns before touching the
// controller. The other parts are optional and are checked one by one when a screen is shown.
void BindMenuController(MenuController& controller, const MenuInterface& menu) {
    if (!menu.menu || !menu.menu->tabNav) return;
    TabNavigation* tabs = menu.menu->tabNav;
    controller.BindTabs(tabs, &tabs->onTabSelection);
    // The controller starts from the same index as the navigation, which may be the remembered tab
    // and not the configured one.
    controller.state = tabs->startBtnIndex;
    // Copied into locals because `menu` is a reference that may be gone by the time a tab is
    // chosen. The callback keeps the pointers themselves, so the menu's objects must live as long
    // as the subscription.
    PowerFuseController* fuse = menu.fuse;
    MenuScreenController* screens = menu.menu->screenController;
    InventoryItemsController* inv = menu.inventory;
    InventoryContext* context = menu.context;
    NewItemsController* newItems = menu.newItems;
    ItemUIAnimationController* anim = menu.flights;
    BuildElementChecker* checker = menu.checker;
    // In this order: the fuse slots give their powers back before the list is bound to the new screen,
    // and flights started by that go with the others.
    controller.showScreen.Add([fuse, anim, screens, inv, context, newItems, checker](int id) {
        if (fuse) fuse->OnEnter(id);
        if (anim) anim->ScreenChange();
        if (screens) screens->SetScreen(id);
        // The list is moved to the new screen's height before ChangeContext gives it a new user.
        // The element check comes last, so it sees the inventory after the fuse slots were emptied
        // and the context was changed.
        if (inv) inv->CheckPosition(id);
        if (context) context->ChangeContext(id);
        if (newItems) newItems->CheckEquiped(id);
        if (checker) checker->CheckElements();
    });
}

}  // namespace lw
