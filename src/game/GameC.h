#pragma once
// The one game-wide controller. It lives in the main scene for the whole run: it starts the game, decides
// whether a level or the menu comes first, loads and unloads the menu and the levels through the level
// provider, keeps the level number in the save document, counts restarts, and owns the game-wide signals.

#include "engine/core/MonoSingleton.h"
#include "engine/signal/Signal.h"
#include "game/IGameStateController.h"

namespace lw {

class LevelProviderManual;

enum class ChangeLevelMode { next = 0, previous = 1, number = 2 };
enum class ActiveScene { MainScene = 0, LevelScene = 1 };

// The controller of the current game state, held weakly: it reads as null once that controller's object
// is gone (a level scene unloaded before the menu took over), never as a dangling pointer.
class GameStateRef {
public:
    IGameStateController* get() const { return owner_ ? state_ : nullptr; }
    operator IGameStateController*() const { return get(); }
    GameStateRef& operator=(IGameStateController* state) {
        state_ = state;
        owner_ = dynamic_cast<Component*>(state);
        return *this;
    }

private:
    IGameStateController* state_ = nullptr;
    Ref<Component> owner_;
};

class GameC : public MonoSingleton<GameC> {
public:
    LevelProviderManual* levelProvider = nullptr;
    int levelsCount = 0;
    bool showHint = false;
    int _restartCount = 0;
    ActiveScene activeScene = ActiveScene::LevelScene;
    bool firstLvlOnce = false;
    int firstLvlAmount = 1;
    int restartsTilHint = 3;

    // The controller of the current game state (see GameStateRef).
    static inline GameStateRef currentState;

    static inline Signal<> onInitComplite;
    static inline Signal<int> onLevelLoad;  // Game.LevelDisplay as read when the load began
    static inline Signal<> onLevelStart;
    static inline Signal<bool> onLevelEnd;  // true when the player won
    static inline Signal<> onLevelUnload;
    static inline Signal<> onMenuLoad;
    static inline Signal<> onMenuUnload;

    // Names the game-wide signals for tools (the driver records them).
    static void RegisterSignals();

    void Start() override;
    void OnDestroy() override;

    void LoadMenu();
    void LoadLevel();
    void LoadLevel(int num);
    void LevelEnd(bool playerWin);
    void RestartLevel(bool manual);
    void NextLevel();
    void PreviousLevel();
    void LevelStarted(IGameStateController* gameSC);
    static void ChangeGameState(IGameStateController* gameSC) { currentState = gameSC; }

    // Exposed for tests of the numbering rules.
    void ChangeLevel(ChangeLevelMode changeLevelMode, int lvl);

private:
    void LoadABLevel();
    void OnLevelLoad(int display);
    void SetActiveScene();
};

}  // namespace lw
