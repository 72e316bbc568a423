/*
 * Binds the designer's values for the game controller to named asset fields with their validity
 * rules, and supplies the table that pairs each active scene choice with its spelling.
 */
#pragma once
// Designer values of the game controller.

#include "engine/asset/AssetRef.h"
#include "engine/asset/AssetSchema.h"
#include "engine/asset/SingletonAsset.h"
#include "game/GameC.h"
#include "game/LevelProviderManual.h"

namespace lw {

inline constexpr AssetEnumName<ActiveScene> kActiveSceneNames[] = {{ActiveScene::MainScene, "MainScene"},
                                                                   {ActiveScene::LevelScene, "LevelScene"}};
// Only the type of the unnamed argument matters: it selects this overload for this enum. The span
// points into the constexpr array above, which has static storage, so it stays valid after the
// return.
constexpr std::span<const AssetEnumName<ActiveScene>> AssetEnumNames(ActiveScene) {
    return kActiveSceneNames;
}

struct GameControllerSettings : SingletonAsset<GameControllerSettings> {
    AssetRef<LevelProviderManual> levelProvider;
    ActiveScene activeScene = ActiveScene::LevelScene;
    bool firstLvlOnce = false;
    int firstLvlAmount = 1;
    int restartsTilHint = 3;
    // Shown at the top of the screen while progress cannot be saved.
    std::string unsavedProgressText = "Progress is not being saved";

    static void Describe(AssetSchema<GameControllerSettings>& s) {
        // This is the one field marked Required; the others have usable initial values in their
        // member declarations.
        s.Field("levelProvider", &GameControllerSettings::levelProvider).Required();
        s.Field("activeScene", &GameControllerSettings::activeScene);
        s.Field("firstLvlOnce", &GameControllerSettings::firstLvlOnce);
        s.Field("firstLvlAmount", &GameControllerSettings::firstLvlAmount).Min(0);
        s.Field("restartsTilHint", &GameControllerSettings::restartsTilHint).Min(1);
        s.Field("unsavedProgressText", &GameControllerSettings::unsavedProgressText).NotEmpty();
    }
};

}  // namespace lw
