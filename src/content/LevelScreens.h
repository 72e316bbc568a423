#pragma once
// The level's choice and end screens, over the map and the hero panel:
//
//   Screens             a canvas of its own order: LevelUI, BuildSelectorControllerUI,
//                       ItemSelectorControllerUI, EndscreenController, BlurControllerUI
//     Shade             the dimmed, blurred backdrop of the two choices (off)
//     Perfect           the "perfect" flourish (TextAnimator, invisible at size 0)
//     BuildOffer        the building offer: Title, Subtitle, Cards/Card<i> (BuildUI)
//     AcceptButton      the tutorial's accept button (off)
//     ItemChoice        the item choice: Title, Subtitle, Tiles/Tile<i> (InventorySelectionItemUI),
//                       DoneButton
//     Win, Lose         the end screens (WinUI, LoseUI, EndScreenSummary): Panel/Title, Text, ChestSlot
//                       (where the level's chest goes), LoopReached, TopScore and the buttons
//                       (EndScreenButtons): ContinueButton (the menu), PlayAgainButton and, on Win,
//                       NextLevelButton
//
// Everything but Screens and Perfect starts off; the controllers show and hide their parts.

namespace lw {

class BlurControllerUI;
class BuildSelectorControllerUI;
class Button;
class Canvas;
class EndscreenController;
class GameObject;
class ItemSelectorControllerUI;
class LevelUI;
class LoseUI;
class Transform;
class WinUI;
struct LevelScreensSettings;

struct LevelScreens {
    Canvas* canvas = nullptr;
    LevelUI* levelUI = nullptr;
    BuildSelectorControllerUI* buildSelector = nullptr;
    ItemSelectorControllerUI* itemSelector = nullptr;
    BlurControllerUI* blur = nullptr;
    EndscreenController* endscreen = nullptr;
    WinUI* win = nullptr;
    LoseUI* lose = nullptr;
    GameObject* chestSlot = nullptr;      // the win screen's
    GameObject* loseChestSlot = nullptr;  // the lose screen's
    // Continue goes to the menu; play again and next level are plays (EndScreenButtons).
    Button* winContinue = nullptr;
    Button* loseContinue = nullptr;
    Button* winPlayAgain = nullptr;
    Button* losePlayAgain = nullptr;
    Button* winNext = nullptr;
};

namespace LevelScreensBuilder {

// Builds the screens under `parent` (the level's canvas; none: a root of the active scene) on a canvas
// that draws at `sortingOrder`, above the hero panel. Call it inside the level's scene builder.
LevelScreens Build(const LevelScreensSettings& settings, Transform* parent = nullptr, int sortingOrder = 20);

}  // namespace LevelScreensBuilder
}  // namespace lw
