#pragma once
// The menu tutorials, built over the menu (BuildMenuInterface) from assets/tutorial/MenuTutorials.json:
//
//   Menu/Tutorials                  EquipmentFTUEController, ElementFTUEController, FuseFTUEController,
//                                   FeatureDisablerFTUE, UIFTUEGuide, TutorialController, LocationSwipeFTUE
//   .../Screens/Map/LocationPlace/SwipeHint   the swipe hint over the location card (Hand, Line)
//   Menu/TutorialVeil, Menu/Pointers the overlay (TutorialOverlay.h): the veil, the finger, the arrow, Hoot
//
// Each tutorial walks through the menu's real buttons: the finger on the button, the veil's spotlight
// around it, Hoot saying what it does, the arrow on what the step is about. While a tutorial runs the
// changes it makes to the powers stay on screen and go into the save document when it is done (or when it
// stops at a step it cannot show), so a player who quits halfway finds the same powers and the tutorial
// again from its first step. A tutorial whose cards are not in the list (nothing to equip, no three equal
// powers to fuse) is not shown and stays pending.
//
// Once the next location is open and has never been played, the map screen shows the swipe hint over
// the location card until the player swipes (LocationSwipeFTUE).
//
// The fuse tutorial needs three equal powers in the list; when two equal the worn one, its steps marked
// takeOff are kept: the worn power comes off first and the grown one goes on after.

namespace lw {

class ElementFTUEController;
class EquipmentFTUEController;
class FuseFTUEController;
class UIFTUEGuide;
struct MenuInterface;
struct MenuTutorialSettings;

struct MenuTutorials {
    EquipmentFTUEController* equip = nullptr;
    ElementFTUEController* element = nullptr;
    FuseFTUEController* fuse = nullptr;
    UIFTUEGuide* guide = nullptr;
};

// Builds the tutorials in the menu scene being built, after the menu and its controller.
MenuTutorials BuildMenuTutorials(const MenuInterface& menu, const MenuTutorialSettings& settings);

namespace MenuTutorialRules {

// What the fuse tutorial can fuse: -1 when the list holds three equal powers below the top rareness, the
// index of the equip slot whose power two list cards equal, or -2 when there is nothing to fuse.
int FusePlan(const MenuInterface& menu);

}  // namespace MenuTutorialRules
}  // namespace lw
