#pragma once
// The QA console: test shortcuts for testers (load a level by number, add or clear coins, finish the
// tutorials, speed the game up) and an overlay with the installation token and the experiment flags.
// While it is enabled, the secondary pointer button wins the current level.

#include <string>

#include "engine/core/Component.h"

namespace lw {

class Button;
class GameObject;
class InputField;
class Text;

class QAConsole : public Component {
public:
    Button* showQAConsoleButton = nullptr;
    GameObject* qaPanel = nullptr;
    Button* loadLevelButton = nullptr;
    InputField* levelInputField = nullptr;
    Text* levelName = nullptr;
    Text* levelNum = nullptr;
    Button* addCoinsButton = nullptr;
    Button* removeCoinsButton = nullptr;
    int coinAmount = 1000;
    Button* ftueButton = nullptr;
    Button* speedupGameButton = nullptr;
    float speedupMulti = 5;
    bool _speedupButtonToggled = false;
    // The overlay text drawn at the top-right corner while the panel is open.
    Text* overlay = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void OpenOrClose();
    void LoadLevel();
    void AddCoins();
    void ClearCoins();
    void FinishAllTutorials();
    void ToggleSpeed();
    void SpeedUp();
    void SpeedDown();
    void WriteLevelName();
    // What the overlay shows: the token, then one line per flag.
    static std::string OverlayText();

private:
    void Connect(Button* button, void (QAConsole::*action)());
};

}  // namespace lw
