#pragma once
// A tutorial level scene: a location's level (LevelScene) on one of the small tutorial maps, with what
// teaches on top of it:
//
//   Tutorial       LevelFTUEController, TutorialController, ItemsFTUE, BuildingFTUE, ElementDisabler,
//                  TutorialScript, NarrativeController, NarrativeFingerController
//   TutorialVeil   a canvas over the level's screens: Mask (the veil with its spotlight hole), Backdrop
//   Pointers       a canvas over everything: Welcome (the tapping hand and its typed line), Finger, Arrow,
//                  Narrator (NarratorController; Panel with Face, Bubble/Text and NextButton)

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace lw {

class GameObject;
class ItemSelectorControllerUI;
class Scene;
class SlotBuild;
struct TutorialLevelSettings;

// The level's own script steps: puts the preset buildings up and names the tutorial's building place
// when the level first runs, makes enemies on the road carry the items the level teaches with, starts the
// item walk when the item choice shows and, in the automatic placement variant, puts the picked building
// down by itself.
class TutorialScript : public Component {
public:
    const TutorialLevelSettings* settings = nullptr;

    void Start() override;
    void OnDestroy() override;

    // The slots the preset buildings went to, in the order of the settings' list.
    const std::vector<Ref<SlotBuild>>& presetSlots() const { return presetSlots_; }
    // Makes up to `count` enemies standing in the level drop an item when they fall; returns how many.
    int MarkDrops(int count);

private:
    void PlacePresets();
    std::vector<Ref<SlotBuild>> presetSlots_;
    int dropsMarked_ = 0;
    Ref<ItemSelectorControllerUI> selector_;  // whose onShow it listens to
};

// Builds the tutorial level inside a scene builder.
void BuildTutorialLevel(Scene& scene, const TutorialLevelSettings& settings);

}  // namespace lw
