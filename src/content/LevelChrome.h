#pragma once
// What every level's screen has besides its world: the touch area behind all controls (it feeds the input
// controller), the "Tap to start" hint, and the end panel whose Continue button goes to the menu.

namespace lw {

class Canvas;
class GameObject;
class Text;

// The name of every end screen's continue button (the built-in player looks for it).
inline constexpr const char* kContinueButtonName = "ContinueButton";

struct LevelChrome {
    Canvas* canvas = nullptr;
    GameObject* startHint = nullptr;
    GameObject* endPanel = nullptr;  // inactive until the level ends
    Text* result = nullptr;          // the end panel's line: "Level complete" or "Level lost"
};

// Builds the level canvas "Canvas" with its chrome; `hintHeight` places the hint (fraction of the screen
// from the bottom).
LevelChrome BuildLevelChrome(float hintHeight);

}  // namespace lw
