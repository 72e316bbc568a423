#pragma once
// What every level's screen has besides its world: the touch area behind all controls (it feeds the input
// controller), the "Tap to start" hint, which hides itself once the level has begun, the level's keys
// (LevelKeys), and, for a level without end screens of its own, a plain end panel whose Continue button
// goes to the menu.

#include "engine/core/Component.h"

namespace lw {

class Canvas;
class GameObject;
class LevelKeys;
class Text;

// The name of every end screen's continue button (the built-in player looks for it).
inline constexpr const char* kContinueButtonName = "ContinueButton";

struct LevelChrome {
    Canvas* canvas = nullptr;
    GameObject* endPanel = nullptr;  // inactive until the level ends; null when not asked for
    Text* result = nullptr;          // the end panel's line: "Level complete" or "Level lost"
    LevelKeys* keys = nullptr;       // with the end panel's button, when there is one
};

// On the "Tap to start" hint: hides it once the level has begun.
class LevelStartHint : public Component {
public:
    void Update() override;
};

// Builds the level canvas "Canvas" with its chrome; `hintHeight` places the hint (fraction of the screen
// from the bottom); `endPanel` adds the plain end panel.
LevelChrome BuildLevelChrome(float hintHeight, bool endPanel);

}  // namespace lw
