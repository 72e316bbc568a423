#pragma once
// The state machine of a level: PreLevel (shown, waiting for the player to begin), Level (play) and
// PostLevel (over). Every change raises the controller's signals; the state itself is static per concrete
// controller class, so it can be read from anywhere and keeps its last value after the level is unloaded.

#include "engine/core/GameObject.h"
#include "engine/core/MonoSingleton.h"
#include "engine/input/Input.h"
#include "engine/signal/Signal.h"
#include "game/GameC.h"
#include "game/IGameStateController.h"
#include "game/InputController.h"
#include "game/LevelControllerGlobalSettings.h"
#include "game/LevelState.h"
#include "util/InvokeExtensions.h"

namespace lw {

class Scene;
class VirtualCamera;

template <class T>
class AbstractLevelController : public MonoSingleton<T>, public IGameStateController {
public:
    LevelControllerGlobalSettings* globalSettings = nullptr;
    VirtualCamera* mainCam = nullptr;
    Signal<LevelState> onLevelStateChange;
    Signal<> onPreLevelState;
    Signal<> onLevelState;
    Signal<> onPostLevelState;
    Scene* currentScene = nullptr;
    GameC* game = nullptr;
    InputController* inputC = nullptr;

    static LevelState LevelState_() { return levelState; }
    // Setting the state always raises the signals, also when the value does not change.
    static void SetLevelState(LevelState value) {
        levelState = value;
        T* c = MonoSingleton<T>::inst();
        if (!c) return;
        // Update only waits for the first tap, before the level begins.
        c->SetUpdating(value == LevelState::PreLevel);
        c->onLevelStateChange.Invoke(value);
        switch (value) {
            case LevelState::PreLevel:
                c->onPreLevelState.Invoke();
                break;
            case LevelState::Level:
                c->onLevelState.Invoke();
                break;
            case LevelState::PostLevel:
                c->onPostLevelState.Invoke();
                break;
        }
    }

    void Start() override {
        game = GameC::inst();
        inputC = InputController::inst();
        currentScene = this->gameObject().scene();
        if (inputC && inputC->beginType == BeginType::Button)
            playToken_ = inputC->OnPlayButton.Add([this] { LevelStart(); }, this);
        SetLevelState(LevelState::PreLevel);
    }

    void Update() override {
        if (inputC && inputC->beginType == BeginType::Tap && levelState == LevelState::PreLevel &&
            Input::GetPointerDown())
            LevelStart();
    }

    void OnDestroy() override {
        onLevelStateChange.RemoveAll();
        onPreLevelState.RemoveAll();
        onLevelState.RemoveAll();
        onPostLevelState.RemoveAll();
        if (InputController* input = InputController::registered()) input->OnPlayButton.RemoveByKey(this);
    }

    virtual void LevelStart() {
        if (inputC && inputC->beginType == BeginType::Button) inputC->OnPlayButton.Remove(playToken_);
        if (game) game->LevelStarted(this);
        SetLevelState(LevelState::Level);
    }

    virtual void LevelEnd(bool win) {
        if (levelState == LevelState::PostLevel) return;
        SetLevelState(LevelState::PostLevel);
        float delay = globalSettings ? (win ? globalSettings->delayWin : globalSettings->delayLose) : 0.0f;
        InvokeExtensions::Invoke(this, delay, [this, win] {
            if (game) game->LevelEnd(win);
        });
    }

    // Points a virtual camera at a target: it follows `followTarget` and looks at `lookTarget`, or at
    // `followTarget` when `lookTarget` is null.
    void SetCamTarget(VirtualCamera* cam, Transform* followTarget, Transform* lookTarget);

    static inline LevelState levelState = LevelState::PreLevel;

private:
    ListenerToken playToken_;
};

}  // namespace lw

#include "engine/camera/VirtualCamera.h"

namespace lw {

template <class T>
void AbstractLevelController<T>::SetCamTarget(VirtualCamera* cam, Transform* followTarget,
                                              Transform* lookTarget) {
    if (!cam) return;
    cam->follow = followTarget;
    cam->lookAt = lookTarget ? lookTarget : followTarget;
}

}  // namespace lw
