#pragma once
// The pause screen of a running level: the pause button opens it over the blurred level, resume closes
// it, home ends the level as lost (the lose screen then leads to the menu). Opened anywhere else (the
// menu) it shows without the home button and pauses nothing.
//
// Pausing a level freezes its pausable parts (PauseManager) and stops game time until resumed, so fights,
// spawns and timers wait too; the screen itself moves on real time.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/signal/Signal.h"

namespace lw {

class Button;
class PopupUI;

class PauseMenuController : public Component {
public:
    Ref<GameObject> pauseMenuUI;  // the pause screen
    Ref<GameObject> homeButton;
    Button* pauseButton = nullptr;
    PopupUI* popup = nullptr;  // the screen's motion in and out (on pauseMenuUI), optional
    bool inPause = false;

    WiredEvent<> onPause;
    WiredEvent<> onResume;

    void TogglePauseMenu();
    void PauseGame();
    void UnpauseGame();
    void StopGame();

    // Whether the game is paused by this screen (time stopped and pausables frozen).
    bool pausedLevel() const { return pausedLevel_; }

    void Start() override;
    void OnDestroy() override;

private:
    bool pausedLevel_ = false;
    float timeScaleBefore_ = 1;
};

}  // namespace lw
