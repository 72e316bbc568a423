/*
 * Runs the game's outer flow: start-up, the choice between menu and level, loading and unloading,
 * and the saved level number. Start subscribes the handlers and, after a short delay, announces
 * initialisation and starts the A/B setup, whose ready signal leads to LoadABLevel. From then on
 * scenes change through levelProvider, which raises the signals handed to it. Level controllers
 * report back through LevelStarted and LevelEnd.
 */
#include "game/GameC.h"

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/signal/SignalRegistry.h"
#include "engine/time/Time.h"
#include "game/LevelProviderManual.h"
#include "save/SLS.h"
#include "services/AnalyticsHelper.h"
#include "services/FirebaseABHelper.h"
#include "services/Haptics.h"
#include "util/InvokeExtensions.h"

namespace lw {

void GameC::RegisterSignals() {
    // Shared by all GameC objects, so the signals are registered once however often this is
    // called.
    static bool done = false;
    if (done) return;
    done = true;
    SignalRegistry::Register("GameC.onInitComplite", onInitComplite);
    SignalRegistry::Register("GameC.onLevelLoad", onLevelLoad);
    SignalRegistry::Register("GameC.onLevelStart", onLevelStart);
    SignalRegistry::Register("GameC.onLevelEnd", onLevelEnd);
    SignalRegistry::Register("GameC.onLevelUnload", onLevelUnload);
    SignalRegistry::Register("GameC.onMenuLoad", onMenuLoad);
    SignalRegistry::Register("GameC.onMenuUnload", onMenuUnload);
}

void GameC::Start() {
    Time::SetTargetFrameRate(60);
    levelsCount = levelProvider ? levelProvider->SceneCount() : 0;
    onInitComplite.Add([] { AnalyticsHelper::Init(); }, this);
    onLevelLoad.Add([this](int display) { OnLevelLoad(display); }, this);
    // The player's vibration choice holds from the start, and whichever button changes it switches the
    // haptics with it.
    if (SaveLoadData* data = SLS::TryData()) {
        StoredValue<bool>& vibration = data->Settings.VibrationEnabled;
        Haptics::SetHapticsActive(vibration.Value());
        vibration.OnValueChanged.Add([](bool on) { Haptics::SetHapticsActive(on); }, this);
    }
    InvokeExtensions::Invoke(this, 1, [this] {
        onInitComplite.Invoke();
        // Subscribed before SetupFirebase runs, so that a value that becomes ready during the
        // setup is not missed.
        FirebaseABHelper::OnABValueReady.AddOnce([this] { LoadABLevel(); }, this);
        FirebaseABHelper::SetupFirebase(this);
    });
}

void GameC::OnDestroy() {
    // The controller's own signals lose all listeners, whoever added them. The A/B signal and the
    // vibration setting further down belong to others, so there only this object's entries are
    // removed.
    for (Signal<>* s : {&onInitComplite, &onLevelStart, &onLevelUnload, &onMenuLoad, &onMenuUnload})
        s->RemoveAll();
    onLevelLoad.RemoveAll();
    onLevelEnd.RemoveAll();
    FirebaseABHelper::OnABValueReady.RemoveByKey(this);
    if (SaveLoadData* data = SLS::TryData()) data->Settings.VibrationEnabled.OnValueChanged.RemoveByKey(this);
}

void GameC::LoadABLevel() {
    if (!levelProvider) return;
    const auto& ftue = SLS::Data().FTUE;
    bool core = ftue.CoreFTUE.Value();
    int index = ftue.CoreIndexFTUE.Value();
    bool level;
    // With the flag set, just index 0 of the core tutorial opens a level. Without it, indexes 1
    // and 2 do so too while their equip or element tutorial is not done: index 1 with EquipFTUE
    // false loads the level here, but the menu when the flag is set.
    if (FirebaseABHelper::tutorialType2FTUE) {
        level = core && index == 0;
    } else {
        level = (core && index == 0) || (core && index == 1 && !ftue.EquipFTUE.Value()) ||
                (core && index == 2 && !ftue.ElementFTUE.Value());
    }
    if (level)
        levelProvider->LoadLevel(onLevelLoad);
    else
        levelProvider->LoadMenu(onMenuLoad);
}

void GameC::LoadMenu() {
    if (!levelProvider) return;
    levelProvider->UnloadLevel(onLevelUnload);
    levelProvider->LoadMenu(onMenuLoad);
}

void GameC::LoadLevel() {
    if (!levelProvider) return;
    levelProvider->UnloadMenu(onMenuUnload);
    levelProvider->LoadLevel(onLevelLoad);
}

void GameC::LoadLevel(int num) {
    if (!levelProvider) return;
    levelProvider->UnloadMenu(onMenuUnload);
    levelProvider->UnloadLevel(onLevelUnload);
    // LoadLevel is given nothing but the signal, so the number has to be in the save first. A num
    // outside 1 to levelsCount leaves the saved level as it was, and that one is loaded.
    ChangeLevel(ChangeLevelMode::number, num);
    levelProvider->LoadLevel(onLevelLoad);
}

void GameC::LevelEnd(bool playerWin) {
    if (playerWin) {
        AnalyticsHelper::CompleteLevel();
        Haptics::Success();
    } else {
        AnalyticsHelper::FailLevel();
        Haptics::Failure();
    }
    onLevelEnd.Invoke(playerWin);
}

void GameC::RestartLevel(bool manual) {
    // Manual restarts do not count towards the hint. Once showHint is true, nothing here turns it
    // off again.
    if (!manual) ++_restartCount;
    if (_restartCount >= restartsTilHint && !showHint) showHint = true;
    if (!levelProvider) return;
    levelProvider->UnloadLevel(onLevelUnload);
    levelProvider->LoadLevel(onLevelLoad);
}

void GameC::NextLevel() {
    ChangeLevel(ChangeLevelMode::next, 0);
}
void GameC::PreviousLevel() {
    ChangeLevel(ChangeLevelMode::previous, 0);
}

void GameC::LevelStarted(IGameStateController* gameSC) {
    // Stored before the signal, so listeners can already read the new state.
    currentState = gameSC;
    onLevelStart.Invoke();
}

// Level (a) wraps round within the available levels, while LevelDisplay (b) keeps counting up on
// next. With 10 levels, firstLvlOnce set and firstLvlAmount 2, next from 10 gives a = 3 and raises
// b by one, so the opening two are not repeated. A saved 12, beyond the count, becomes 12 + 1 - 10
// = 3.
void GameC::ChangeLevel(ChangeLevelMode mode, int lvl) {
    auto& game = SLS::Data().Game;
    int a = game.Level.Value();
    int b = game.LevelDisplay.Value();
    switch (mode) {
        case ChangeLevelMode::next:
            b = b + 1;
            if (a + 1 <= levelsCount)
                a = a + 1;
            else if (a == levelsCount)
                a = firstLvlOnce ? firstLvlAmount + 1 : 1;
            else
                a = a + 1 - levelsCount;
            break;
        case ChangeLevelMode::previous:
            // Stepping back from level 1 goes to the last level and sets the displayed number to
            // match.
            if (a >= 2)
                a = a - 1, b = b - 1;
            else
                a = b = levelsCount;
            break;
        case ChangeLevelMode::number:
            if (lvl >= 1 && lvl <= levelsCount) a = b = lvl;
            break;
    }
    game.Level.SetValue(a);
    game.LevelDisplay.SetValue(b);
}

void GameC::OnLevelLoad(int) {
    AnalyticsHelper::StartLevel();
    SetActiveScene();
}

void GameC::SetActiveScene() {
    SceneManager& scenes = Engine::Get().scenes();
    // Index 1 exists only once a second scene is loaded; otherwise the scene at index 0 becomes
    // active.
    if (scenes.sceneCount() > 1 && activeScene == ActiveScene::LevelScene)
        scenes.SetActiveScene(scenes.GetSceneAt(1));
    else
        scenes.SetActiveScene(scenes.GetSceneAt(0));
}

}  // namespace lw
