/*
 * Chooses scenes by name from the designer's lists and loads them beside the main scene. LoadMenu
 * and LoadLevel request the unloading of every scene above index 0, then start their load without
 * waiting for those unloads; their signal follows the load alone. SceneToLoad decides which level
 * comes, from the saved tutorial progress, the stored level number and the experiment flags.
 */
#include "game/LevelProviderManual.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "save/SLS.h"
#include "services/FirebaseABHelper.h"

namespace lw {

void LevelProviderManual::Describe(AssetSchema<LevelProviderManual>& s) {
    s.Field("unloadEventType", &LevelProviderManual::unloadEventType);
    s.Field("menuScene", &LevelProviderManual::menuScene).Required().NotEmpty();
    // The lists not marked Required may be empty: SceneToLoad uses sceneFields when there are no
    // generated maps, and returns an empty name when the tutorial list has no entries.
    s.Field("tutorialScenes", &LevelProviderManual::tutorialScenes);
    s.Field("tutorialFingerScenes", &LevelProviderManual::tutorialFingerScenes);
    s.Field("tutorialAutoScenes", &LevelProviderManual::tutorialAutoScenes);
    s.Field("tutorialType2Scenes", &LevelProviderManual::tutorialType2Scenes);
    s.Field("tutorialType2FingerScenes", &LevelProviderManual::tutorialType2FingerScenes);
    s.Field("tutorialType2AutoScenes", &LevelProviderManual::tutorialType2AutoScenes);
    s.Field("sceneFields", &LevelProviderManual::sceneFields).Required();
    s.Field("sceneFieldsGen", &LevelProviderManual::sceneFieldsGen);
}

void LevelProviderManual::LoadMenu(Signal<>& onMenuLoad) {
    SceneManager& scenes = Scenes();
    // Counting down means that a scene leaving the list cannot shift those still to be visited.
    for (int i = scenes.sceneCount() - 1; i >= 1; --i)
        scenes.UnloadSceneAsync(scenes.GetSceneAt(i)->buildIndex());
    auto op = scenes.LoadSceneAsync(menuScene);
    WaitForDone(std::move(op), &onMenuLoad);
}

void LevelProviderManual::UnloadMenu(Signal<>& onMenuUnload) {
    SceneManager& scenes = Scenes();
    if (scenes.sceneCount() >= 2) scenes.UnloadSceneAsync(scenes.GetSceneAt(1)->buildIndex());
    // Raised at once, without waiting for the unload, and also when no second scene was loaded.
    onMenuUnload.Invoke();
}

// Two settings combine: the flag picks the family of lists and the variant picks within it. Any
// variant other than 1 or 2 gives the plain list.
const std::vector<std::string>& LevelProviderManual::TutorialList() const {
    int variant = FirebaseABHelper::autoPlacementFTUE;
    if (FirebaseABHelper::tutorialType2FTUE) {
        if (variant == 1) return tutorialType2FingerScenes;
        if (variant == 2) return tutorialType2AutoScenes;
        return tutorialType2Scenes;
    }
    if (variant == 1) return tutorialFingerScenes;
    if (variant == 2) return tutorialAutoScenes;
    return tutorialScenes;
}

std::string LevelProviderManual::SceneToLoad() const {
    if (levelsCount == 0 && sceneFields.empty()) return {};
    const auto& ftue = SLS::Data().FTUE;
    // Game levels come once CoreFTUE is false. Under the second tutorial variant they also come
    // while it is still true, provided the step is not 0 and ElementFTUE is set.
    bool gameLevel = !ftue.CoreFTUE.Value() || (FirebaseABHelper::tutorialType2FTUE &&
                                                ftue.CoreIndexFTUE.Value() != 0 && ftue.ElementFTUE.Value());
    if (gameLevel) {
        // A stored level past the end of the list is not a level; the one at index 1 is played instead.
        // The count itself (one past the last entry) falls back the same way rather than off the list.
        int number = SLS::Data().Game.Level.Value();
        // With 4 entries, 0 to 3 are kept, while 4 and 9 both become 1.
        if (number > SceneCount() || number >= static_cast<int>(sceneFields.size())) number = 1;
        if (number < 0) number = 0;
        const auto& list =
            FirebaseABHelper::randomMap && !sceneFieldsGen.empty() ? sceneFieldsGen : sceneFields;
        // The number was checked against sceneFields, but the generated list may be shorter: with
        // 2 generated maps, 3 becomes 1. An empty list gives -1, which the next line turns into an
        // empty name.
        if (number >= static_cast<int>(list.size())) number = static_cast<int>(list.size()) - 1;
        return number >= 0 ? list[number] : std::string{};
    }
    const auto& list = TutorialList();
    int step = ftue.CoreIndexFTUE.Value();
    // With 3 tutorial scenes, steps 0 to 2 are valid; step 3 or -1 is logged and plays the last
    // scene.
    if (step < 0 || step >= static_cast<int>(list.size())) {
        Log::Error("no tutorial level for step " + std::to_string(step) + "; playing the last one");
        return list.empty() ? std::string{} : list.back();
    }
    return list[step];
}

void LevelProviderManual::LoadLevel(Signal<int>& onLevelLoad) {
    // This check comes before the unloading, so with no game levels listed the loaded scenes stay
    // as they are.
    if (SceneCount() == 0) return;
    SceneManager& scenes = Scenes();
    for (int i = scenes.sceneCount() - 1; i >= 1; --i)
        scenes.UnloadSceneAsync(scenes.GetSceneAt(i)->buildIndex());
    std::string scene = SceneToLoad();
    if (scene.empty()) return;
    int display = SLS::Data().Game.LevelDisplay.Value();
    WaitForLoad(scenes.LoadSceneAsync(scene), &onLevelLoad, display);
}

}  // namespace lw
