#pragma once
// A stand-in for a tutorial level until the tutorial itself exists: it shows "Tap to start", runs its
// level controller, and ends the level as won a few seconds into play. The end panel's continue button
// goes to the menu. Leaving it moves the core tutorial on as a finished tutorial level does: the step
// goes up by one, and leaving the last tutorial level ends the core tutorial, so that a new player reaches
// the game's levels.

#include "engine/asset/AssetSchema.h"
#include "engine/asset/SingletonAsset.h"
#include "engine/core/Component.h"

namespace lw {

class Scene;
class GameObject;

struct PlaceholderLevelSettings : SingletonAsset<PlaceholderLevelSettings> {
    float secondsToEnd = 3;
    static void Describe(AssetSchema<PlaceholderLevelSettings>& s) {
        s.Field("secondsToEnd", &PlaceholderLevelSettings::secondsToEnd).Required().Range(0, 600);
    }
};

class PlaceholderLevelRun : public Component {
public:
    float secondsToEnd = 3;
    GameObject* endPanel = nullptr;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    // What leaving a tutorial level does to the stored tutorial progress.
    static void AdvanceCoreTutorial();

private:
    double playedFor_ = 0;
};

void BuildPlaceholderLevel(Scene& scene, const std::string& title);

}  // namespace lw
