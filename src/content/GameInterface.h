#pragma once
// The game-wide interface of the main scene, kept for the whole run: the groups a level shows before and
// while it runs (its number, the pause button) and the pause screen. GameUI switches the groups on the
// game-wide signals; the menu scene hands it the menu's group when it is built (MenuInterface.h).
//
//   Main/UI                      Canvas (15), GameUI
//     Game                       UIContent (the whole game interface)
//       LevelStart               UIContent, MenuUI: LevelStart/LevelNumber
//       LevelRun                 UIContent: LevelRun/PauseButton
//   Main/Pause                   Canvas (40), BlurControllerUI, PauseMenuController
//     Screen                     PopupUI: Shade, Panel/Title, Panel/ResumeButton, Panel/HomeButton

namespace lw {

class GameUI;
class PauseMenuController;
struct MenuSettings;

struct GameInterface {
    GameUI* gameUI = nullptr;
    PauseMenuController* pause = nullptr;
};

// Builds it in the scene being built (the main scene).
GameInterface BuildGameInterface(const MenuSettings& settings);

}  // namespace lw
