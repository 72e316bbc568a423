/*
 * Starts scene loads and unloads by build index and reports them through signals. Each operation
 * is handed to a coroutine that waits until it is done and then invokes the signal it was given,
 * if any. Signals are held by plain pointer during the wait, so they must outlive it.
 */
#include "game/LevelProvider.h"

#include "engine/core/Engine.h"
#include "engine/routine/RoutineScheduler.h"
#include "game/GameC.h"
#include "save/SLS.h"

namespace lw {

namespace {
// Taking the operation by value gives the coroutine frame its own share, which keeps it alive
// after the caller has returned.
Routine WaitLoad(std::shared_ptr<AsyncOperation> op, Signal<int>* done, int value) {
    WaitUntil loaded{[op] { return op->isDone(); }};
    co_await loaded;
    if (done) done->Invoke(value);
}

Routine WaitUnload(std::shared_ptr<AsyncOperation> op, Signal<>* done) {
    WaitUntil unloaded{[op] { return op->isDone(); }};
    co_await unloaded;
    if (done) done->Invoke();
}

// The routines run on the game controller, which lives as long as the game; without one (tests of the
// provider alone) they run unbound.
template <class R>
void StartOnGame(R routine) {
    auto& routines = Engine::Get().routines();
    if (GameC* game = GameC::registered())
        routines.Start(std::move(routine), game);
    else
        routines.StartUnbound(std::move(routine));
}
}  // namespace

SceneManager& LevelProvider::Scenes() {
    return Engine::Get().scenes();
}

void LevelProvider::WaitForLoad(std::shared_ptr<AsyncOperation> op, Signal<int>* done, int value) {
    StartOnGame(WaitLoad(std::move(op), done, value));
}

void LevelProvider::WaitForDone(std::shared_ptr<AsyncOperation> op, Signal<>* done) {
    StartOnGame(WaitUnload(std::move(op), done));
}

int LevelProvider::SceneCount() const {
    // The main scene is in the build but is not a level: 5 scenes in the build make 4 levels.
    return Scenes().sceneCountInBuildSettings() - 1;
}

void LevelProvider::LoadLevel(Signal<int>& onLevelLoad) {
    int level = SLS::Data().Game.Level.Value();
    // A stored level of 0 or less becomes 1, since index 0 would load the main scene again.
    LoadGameLevel(level < 1 ? 1 : level, onLevelLoad);
}

void LevelProvider::UnloadLevel(Signal<>& onLevelUnload) {
    // With only the main scene loaded there is no level to unload, and the signal is not raised.
    if (Scenes().sceneCount() < 2) return;
    Scene* level = Scenes().GetSceneAt(1);
    UnloadGameLevel(level->buildIndex(), onLevelUnload);
}

void LevelProvider::LoadGameLevel(int levelNumber, Signal<int>& callback) {
    int display = SLS::Data().Game.LevelDisplay.Value();
    WaitForLoad(Scenes().LoadSceneAsync(levelNumber), &callback, display);
}

void LevelProvider::UnloadGameLevel(int sceneToUnload, Signal<>& callback) {
    auto op = Scenes().UnloadSceneAsync(sceneToUnload);
    // In this mode the signal goes out as soon as the unload has been requested, so listeners may
    // still find the scene there. The wait that follows gets no signal, which keeps it from being
    // raised twice.
    if (unloadEventType == UnloadEventType::OnUnloadBegin) {
        callback.Invoke();
        WaitForDone(std::move(op), nullptr);
    } else {
        WaitForDone(std::move(op), &callback);
    }
}

}  // namespace lw
