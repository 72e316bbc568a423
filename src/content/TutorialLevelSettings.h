#pragma once
// A tutorial level as the designer writes it (assets/tutorial/*.json): which location's level it builds on
// and which of the tutorial map drafts, the buildings that stand from the start, how the level teaches
// (the tutorial level's switches), when the choices come up, the welcome hint and the narrator's script.

#include <span>
#include <string>
#include <vector>

#include "build/BuildManagerSettings.h"
#include "build/BuildPlaceType.h"
#include "build/BuildPrefab.h"
#include "content/LevelSceneSettings.h"
#include "engine/asset/AssetRef.h"
#include "engine/asset/AssetSchema.h"
#include "tutorial/NarratorActivationType.h"
#include "tutorial/PauseBehaviour.h"

namespace lw {

// A building that stands on the map from the start: on the `slot`-th free place of its kind.
struct TutorialPreset {
    AssetRef<BuildPrefab> build;
    int slot = 0;

    static void Describe(AssetSchema<TutorialPreset>& s) {
        s.Field("build", &TutorialPreset::build).Required();
        s.Field("slot", &TutorialPreset::slot).Range(0, 100);
    }
};

// A step of the level that a narrator line runs when it shows.
enum class TutorialAction { None, ShowBg, MaskHide, PointAtPreset, HideArrow, ShowBanner, HideBanner };
inline constexpr AssetEnumName<TutorialAction> kTutorialActionNames[] = {
    {TutorialAction::None, "None"},
    {TutorialAction::ShowBg, "ShowBg"},
    {TutorialAction::MaskHide, "MaskHide"},
    {TutorialAction::PointAtPreset, "PointAtPreset"},
    {TutorialAction::HideArrow, "HideArrow"},
    {TutorialAction::ShowBanner, "ShowBanner"},
    {TutorialAction::HideBanner, "HideBanner"}};
constexpr std::span<const AssetEnumName<TutorialAction>> AssetEnumNames(TutorialAction) {
    return kTutorialActionNames;
}

// One narrator line: what is said, what it does to the pause, whether the script then waits for its next
// trigger, and a step of the level to run with it (PointAtPreset: the arrow over preset building `target`).
struct TutorialLine {
    std::string text;
    PauseBehaviour pauseBehaviour = PauseBehaviour::DoNothing;
    bool breakPoint = false;
    TutorialAction action = TutorialAction::None;
    int target = 0;

    static void Describe(AssetSchema<TutorialLine>& s) {
        s.Field("text", &TutorialLine::text);
        s.Field("pauseBehaviour", &TutorialLine::pauseBehaviour);
        s.Field("breakPoint", &TutorialLine::breakPoint);
        s.Field("action", &TutorialLine::action);
        s.Field("target", &TutorialLine::target).Range(0, 20);
    }
};

struct TutorialLevelSettings : Asset {
    std::string scene;
    AssetRef<LevelSceneSettings> level;  // fights, cameras and looks come from there
    int draftIndex = 0;                  // of the level's tile set
    // How the level teaches.
    int idFTUE = 0;
    bool lastTutorialLevel = false;
    bool maskBuildSelect = true;
    bool showFingerOnBuilding = false;
    bool autoPlacement = false;  // the picked building is put on the tutorial place by itself
    bool endOnLoop = true;
    bool hideDoneItems = false;
    // The choices: at which tiles of a loop besides its start, and which are skipped.
    std::vector<int> choiceTiles;
    bool skipItemChoice = false;
    bool skipBuildChoice = false;
    AssetRef<BuildManagerSettings> offer;  // the building offer of this level; none: the level's own
    std::vector<TutorialPreset> presets;
    int tutorialSlot = 0;     // the free place beside the road that the tutorial builds on
    int dropItems = 0;        // enemies on the road at the start that drop an item each
    bool itemsWalk = false;   // the finger walks through taking the first choice's items
    std::string welcomeText;  // not empty: the welcome hint shows it with the tapping hand
    // The chest pays as for at least this many loops: the powers the menu tutorials teach with.
    int chestLoops = 0;
    // The narrator.
    std::vector<NarratorActivationType> narratorActivation;
    bool narratorDelay = false;
    std::vector<TutorialLine> lines;

    static void Describe(AssetSchema<TutorialLevelSettings>& s) {
        s.Field("scene", &TutorialLevelSettings::scene).NotEmpty().Required();
        s.Field("level", &TutorialLevelSettings::level).Required();
        s.Field("draftIndex", &TutorialLevelSettings::draftIndex).Range(0, 100);
        s.Field("idFTUE", &TutorialLevelSettings::idFTUE).Range(0, 100);
        s.Field("lastTutorialLevel", &TutorialLevelSettings::lastTutorialLevel);
        s.Field("maskBuildSelect", &TutorialLevelSettings::maskBuildSelect);
        s.Field("showFingerOnBuilding", &TutorialLevelSettings::showFingerOnBuilding);
        s.Field("autoPlacement", &TutorialLevelSettings::autoPlacement);
        s.Field("endOnLoop", &TutorialLevelSettings::endOnLoop);
        s.Field("hideDoneItems", &TutorialLevelSettings::hideDoneItems);
        s.Field("choiceTiles", &TutorialLevelSettings::choiceTiles);
        s.Field("skipItemChoice", &TutorialLevelSettings::skipItemChoice);
        s.Field("skipBuildChoice", &TutorialLevelSettings::skipBuildChoice);
        s.Field("offer", &TutorialLevelSettings::offer);
        s.Field("presets", &TutorialLevelSettings::presets);
        s.Field("tutorialSlot", &TutorialLevelSettings::tutorialSlot).Range(0, 100);
        s.Field("dropItems", &TutorialLevelSettings::dropItems).Range(0, 10);
        s.Field("itemsWalk", &TutorialLevelSettings::itemsWalk);
        s.Field("welcomeText", &TutorialLevelSettings::welcomeText);
        s.Field("chestLoops", &TutorialLevelSettings::chestLoops).Range(0, 100);
        s.Field("narratorActivation", &TutorialLevelSettings::narratorActivation);
        s.Field("narratorDelay", &TutorialLevelSettings::narratorDelay);
        s.Field("lines", &TutorialLevelSettings::lines);
    }
};

}  // namespace lw
