#pragma once
// A level provider that treats level numbers as build indices (build index 0 is the main scene). It also
// holds the waiting routines: each load or unload is followed by a routine that checks, in the call itself
// and then once per frame, whether the operation is done, and then raises the given signal.

#include <memory>

#include "engine/scene/SceneManager.h"
#include "game/AbstractLevelProvider.h"

namespace lw {

class LevelProvider : public AbstractLevelProvider {
public:
    int SceneCount() const override;
    void LoadLevel(Signal<int>& onLevelLoad) override;
    void UnloadLevel(Signal<>& onLevelUnload) override;
    void LoadGameLevel(int levelNumber, Signal<int>& callback) override;
    void UnloadGameLevel(int sceneToUnload, Signal<>& callback) override;

protected:
    // Raises `done` (if any) once `op` has completed; loads pass `Game.LevelDisplay` as read at their start.
    static void WaitForLoad(std::shared_ptr<AsyncOperation> op, Signal<int>* done, int value);
    static void WaitForDone(std::shared_ptr<AsyncOperation> op, Signal<>* done);
    static SceneManager& Scenes();
};

}  // namespace lw
