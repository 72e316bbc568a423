/*
 * Opens and closes the pause screen, and stops time with it only when the current state is a
 * LevelController. Two flags remember what was done: inPause for the screen, pausedLevel_ for the
 * stopped level. The toggle, a level unload and StopGame all close through UnpauseGame, which
 * restarts time only if PauseGame stopped it.
 */
#include "ui/PauseMenuController.h"

#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "game/PauseManager.h"
#include "ui/BlurControllerUI.h"
#include "ui/PopupUI.h"

namespace lw {

void PauseMenuController::Start() {
    if (pauseButton) pauseButton->onClick.Add([this] { TogglePauseMenu(); }, this);
    // A level that goes away while paused must not leave time stopped for whatever comes next.
    GameC::onLevelUnload.Add(
        [this] {
            if (inPause) UnpauseGame();
        },
        this);
}

void PauseMenuController::OnDestroy() {
    GameC::onLevelUnload.RemoveByKey(this);
    if (pausedLevel_) Time::SetTimeScale(timeScaleBefore_);
}

void PauseMenuController::TogglePauseMenu() {
    if (inPause)
        UnpauseGame();
    else
        PauseGame();
}

void PauseMenuController::PauseGame() {
    // A second pause would read the time scale as 0 and store that as the one to restore.
    if (inPause) return;
    inPause = true;
    if (popup)
        popup->Show();
    else if (GameObject* screen = pauseMenuUI.get())
        screen->SetActive(true);
    BlurControllerUI::BlurActive(true);
    const bool inLevel = dynamic_cast<LevelController*>(GameC::currentState.get()) != nullptr;
    if (GameObject* home = homeButton.get()) home->SetActive(inLevel);
    if (inLevel) {
        PauseManager::Pause();
        timeScaleBefore_ = Time::timeScale();
        Time::SetTimeScale(0);
        pausedLevel_ = true;
    }
    onPause.Invoke();
}

void PauseMenuController::UnpauseGame() {
    if (!inPause) return;
    inPause = false;
    if (popup)
        popup->SetShown(false);
    else if (GameObject* screen = pauseMenuUI.get())
        screen->SetActive(false);
    BlurControllerUI::BlurActive(false);
    // Goes by the flag and not by the current state, which may have changed since the pause.
    if (pausedLevel_) {
        pausedLevel_ = false;
        Time::SetTimeScale(timeScaleBefore_);
        PauseManager::Resume();
    }
    onResume.Invoke();
}

void PauseMenuController::StopGame() {
    // Resuming first puts the time scale back before the level ends; with no pause open this does
    // nothing.
    UnpauseGame();
    if (LevelController* level = LevelController::registered()) level->LevelEnd(false);
}

}  // namespace lw
