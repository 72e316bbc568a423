#pragma once
// The menu tutorials as the designer writes them (assets/tutorial/MenuTutorials.json): for the equip,
// element and fuse tutorials, the player level that opens them in the second variant, the pause between
// two steps, and the steps: which of the menu's buttons the player presses, what Hoot says meanwhile,
// and what the arrow points at; and the line of the map screen's swipe hint.

#include <span>
#include <string>
#include <vector>

#include "engine/asset/AssetSchema.h"
#include "engine/asset/SingletonAsset.h"

namespace lw {

// The button a step waits for.
enum class MenuTutorialTarget {
    PowersTab,
    CraftTab,
    MapTab,
    ShopTab,
    ListCard,      // the `index`-th card of the power list (in screen order) holding a power of `cards`
    EquipSlot,     // equip slot `index`: 0 defence, 1 target attack, 2 area attack
    MatchingSlot,  // the equip slot whose power makes three equal powers with two in the list
    ActionButton,  // the description panel's EQUIP / UNEQUIP button
    FuseButton,
    FusedCard,  // the list card of the power the last fuse grew
    PlayButton,
};
inline constexpr AssetEnumName<MenuTutorialTarget> kMenuTutorialTargetNames[] = {
    {MenuTutorialTarget::PowersTab, "PowersTab"},
    {MenuTutorialTarget::CraftTab, "CraftTab"},
    {MenuTutorialTarget::MapTab, "MapTab"},
    {MenuTutorialTarget::ShopTab, "ShopTab"},
    {MenuTutorialTarget::ListCard, "ListCard"},
    {MenuTutorialTarget::EquipSlot, "EquipSlot"},
    {MenuTutorialTarget::MatchingSlot, "MatchingSlot"},
    {MenuTutorialTarget::ActionButton, "ActionButton"},
    {MenuTutorialTarget::FuseButton, "FuseButton"},
    {MenuTutorialTarget::FusedCard, "FusedCard"},
    {MenuTutorialTarget::PlayButton, "PlayButton"}};
constexpr std::span<const AssetEnumName<MenuTutorialTarget>> AssetEnumNames(MenuTutorialTarget) {
    return kMenuTutorialTargetNames;
}

// Which cards a ListCard step counts.
enum class MenuTutorialCards { Any, Defence, Attack };
inline constexpr AssetEnumName<MenuTutorialCards> kMenuTutorialCardsNames[] = {
    {MenuTutorialCards::Any, "Any"},
    {MenuTutorialCards::Defence, "Defence"},
    {MenuTutorialCards::Attack, "Attack"}};
constexpr std::span<const AssetEnumName<MenuTutorialCards>> AssetEnumNames(MenuTutorialCards) {
    return kMenuTutorialCardsNames;
}

struct MenuTutorialStep {
    MenuTutorialTarget target = MenuTutorialTarget::PowersTab;
    int index = 0;
    MenuTutorialCards cards = MenuTutorialCards::Any;
    std::string text;     // Hoot's line while the step waits; empty: Hoot keeps quiet
    std::string arrowAt;  // a path under the menu's MainMenu object the arrow points at; empty: no arrow
    // Fuse: only when the three equal powers need the worn one (take it off first, put the grown one on
    // after).
    bool takeOff = false;

    static void Describe(AssetSchema<MenuTutorialStep>& s) {
        s.Field("target", &MenuTutorialStep::target).Required();
        s.Field("index", &MenuTutorialStep::index).Range(0, 100);
        s.Field("cards", &MenuTutorialStep::cards);
        s.Field("text", &MenuTutorialStep::text);
        s.Field("arrowAt", &MenuTutorialStep::arrowAt);
        s.Field("takeOff", &MenuTutorialStep::takeOff);
    }
};

struct MenuTutorialWalk {
    int playerLvlToActivate = 1;  // the second variant opens it at this player level
    float delay = 0.3f;           // seconds between a press and the next step
    std::vector<MenuTutorialStep> steps;
    // Paths under MainMenu that the element-hiding experiment keeps hidden until this tutorial shows.
    std::vector<std::string> hideBefore;

    static void Describe(AssetSchema<MenuTutorialWalk>& s) {
        s.Field("playerLvlToActivate", &MenuTutorialWalk::playerLvlToActivate).Range(1, 1000);
        s.Field("delay", &MenuTutorialWalk::delay).Range(0, 10);
        s.Field("steps", &MenuTutorialWalk::steps).NotEmpty().Required();
        s.Field("hideBefore", &MenuTutorialWalk::hideBefore);
    }
};

struct MenuTutorialSettings : SingletonAsset<MenuTutorialSettings> {
    MenuTutorialWalk equip;
    MenuTutorialWalk element;
    MenuTutorialWalk fuse;
    float holeMargin = 24;  // canvas pixels of the spotlight around a step's button
    // The map screen's swipe hint, once the next location is open: its typed line.
    std::string swipeText;

    static void Describe(AssetSchema<MenuTutorialSettings>& s) {
        s.Field("equip", &MenuTutorialSettings::equip).Required();
        s.Field("element", &MenuTutorialSettings::element).Required();
        s.Field("fuse", &MenuTutorialSettings::fuse).Required();
        s.Field("holeMargin", &MenuTutorialSettings::holeMargin).Range(0, 200);
        s.Field("swipeText", &MenuTutorialSettings::swipeText).NotEmpty().Required();
    }
};

}  // namespace lw
