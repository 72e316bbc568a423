#pragma once
// The game's level provider: the menu, the tutorial levels in their experiment variants and the game
// levels (one per location), each a scene named by the designer.

#include <string>
#include <vector>

#include "engine/asset/AssetSchema.h"
#include "game/LevelProvider.h"

namespace lw {

class LevelProviderManual : public LevelProvider {
public:
    std::string menuScene;
    std::vector<std::string> tutorialScenes;             // plain variant, by tutorial step
    std::vector<std::string> tutorialFingerScenes;       // placement variant 1: a pointing finger
    std::vector<std::string> tutorialAutoScenes;         // placement variant 2: automatic placement
    std::vector<std::string> tutorialType2Scenes;        // the second tutorial variant, plain
    std::vector<std::string> tutorialType2FingerScenes;  // ... placement variant 1
    std::vector<std::string> tutorialType2AutoScenes;    // ... placement variant 2
    std::vector<std::string> sceneFields;                // game levels by Game.Level
    std::vector<std::string> sceneFieldsGen;             // the same with random map drafts

    static void Describe(AssetSchema<LevelProviderManual>& s);

    int SceneCount() const override { return static_cast<int>(sceneFields.size()); }
    void LoadMenu(Signal<>& onMenuLoad);
    void UnloadMenu(Signal<>& onMenuUnload);
    void LoadLevel(Signal<int>& onLevelLoad) override;

    // The scene LoadLevel would load now, by name (empty when there is none); for tools and tests.
    std::string SceneToLoad() const;
    // The tutorial levels of the experiment variant that runs, by tutorial step.
    const std::vector<std::string>& TutorialList() const;
};

}  // namespace lw
