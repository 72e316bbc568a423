/*
 * Ties a tutorial level's aids to the level's events. Start fills in the helpers that were not set
 * and subscribes to picking and placing a building and to the level's start and unload. Picking a
 * building opens the veil over the slot that BuildPlace chooses, and placing one hides veil and
 * finger. Finish, on unload, brings back the done and speed buttons.
 */
#include "tutorial/LevelFTUEController.h"

#include "build/Build.h"
#include "build/BuildPlaceType.h"
#include "build/BuildingSystemManager.h"
#include "build/SlotBuild.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/GameC.h"
#include "game/GameSpeedController.h"
#include "game/LevelController.h"
#include "map/PlayerLoopController.h"
#include "save/SLS.h"
#include "tutorial/CoreTutorialProgress.h"
#include "tutorial/FingerFTUEController.h"
#include "tutorial/MaskFTUEController.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialEvents.h"
#include "ui/GameUI.h"
#include "ui/GraphicScaleAnimator.h"
#include "ui/ItemSelectorControllerUI.h"
#include "ui/LevelUI.h"

namespace lw {

namespace {

// Gives the first component of the type in the object's own scene, or null; a hit returns false
// from the visitor, which ends the search before a later object can overwrite it.
template <class T>
T* FindInScene(const GameObject& near) {
    T* found = nullptr;
    if (Scene* scene = near.scene())
        scene->ForEachObject([&found](GameObject* go) {
            found = go->GetComponent<T>();
            return found == nullptr;
        });
    return found;
}

ItemSelectorControllerUI* ItemSelector() {
    LevelUI* ui = LevelUI::registered();
    return ui ? ui->itemSelectorUI : nullptr;
}

}  // namespace

void LevelFTUEController::Start() {
    if (!gsc) gsc = FindInScene<GameSpeedController>(gameObject());
    if (!mask) mask = FindInScene<MaskFTUEController>(gameObject());
    if (!finger) finger = FindInScene<FingerFTUEController>(gameObject());
    if (ItemSelectorControllerUI* items = ItemSelector()) items->ActiveDoneButton(!hideDoneItems);
    if (BuildingSystemManager* offer = BuildingSystemManager::inst()) {
        // With `maskBuildSelect` off, picking a card opens no veil, but placing a building still
        // hides whatever mask and finger are up.
        if (maskBuildSelect) offer->onBuildSelected.Add([this] { MaskBuildPlace(); }, this);
        offer->onBuildSet.Add([this](Build*) { MaskHide(); }, this);
    }
    // The step moves on even when the provider announces the unload after the level is gone; what the
    // level shows is put back only while it is still there.
    CoreTutorialProgress::MoveOnWhenLeft(lastTutorialLevel, [id = idFTUE] { TutorialEvents::onBlockEnd.Invoke(id); });
    GameC::onLevelUnload.AddOnce([this] { Finish(); }, this);
    GameC::onLevelStart.AddOnce([this] { OnLevelStart(); }, this);
    // The welcome hint belongs to step 0; other steps go straight to announcing their block.
    if (idFTUE == 0)
        if (TutorialController* tutorial = TutorialController::inst())
            tutorial->ActivateTutorial(welocmeTutoralTag);
    TutorialEvents::onBlockStart.Invoke(idFTUE);
}

// The listeners capture `this`, so they must be gone before the object is. The building system may
// have been destroyed first, hence the null test.
void LevelFTUEController::OnDestroy() {
    GameC::onLevelUnload.RemoveByKey(this);
    GameC::onLevelStart.RemoveByKey(this);
    PlayerLoopController::onLoop.RemoveByKey(this);
    if (BuildingSystemManager* offer = BuildingSystemManager::registered()) {
        offer->onBuildSelected.RemoveByKey(this);
        offer->onBuildSet.RemoveByKey(this);
    }
}

void LevelFTUEController::OnLevelStart() {
    // The player loop announces loop 0 one frame after it starts; a level begun at once would end on
    // that. The level ends when the hero has walked a loop.
    if (endOnLoop)
        PlayerLoopController::onLoop.Add(
            [this](int loop) {
                if (loop < 1) return;
                // The listener was added to stay, since a one-time one would be used up by the
                // ignored loop 0. It takes itself off here so that loop 2 cannot end the level
                // again.
                PlayerLoopController::onLoop.RemoveByKey(this);
                if (PlayerLoopController* plc = PlayerLoopController::registered()) plc->StopPlayer();
                if (LevelController* level = LevelController::registered()) level->LevelEnd(true);
            },
            this);
    if (hideSpeedButton && gsc) gsc->HideButton();
    if (hidePauseButton) ShowSettingsUI(false);
}

// The latch makes a second call do nothing.
void LevelFTUEController::Finish() {
    if (finished_) return;
    finished_ = true;
    if (ItemSelectorControllerUI* items = ItemSelector()) items->ActiveDoneButton(true);
    if (gsc) gsc->ShowButton();
}

void LevelFTUEController::ShowBg() {
    if (mask) mask->ShowBgOnly();
}

// With no building waiting, it gives the tutorial slot as it stands, without testing whether it is
// free. With one waiting, the tutorial slot must be free and of the same place type; if it is
// taken, say, the first entry of FreeSlots for that type is used, and an empty list gives null.
SlotBuild* LevelFTUEController::BuildPlace() const {
    BuildingSystemManager* offer = BuildingSystemManager::registered();
    if (!offer) return nullptr;
    const Build* waiting = offer->_currentBuild.get();
    SlotBuild* slot = offer->GetSlotFTUE();
    if (!waiting) return slot;
    if (slot && !slot->IsOccupied() && slot->placeType == waiting->placeType) return slot;
    std::vector<SlotBuild*> free = offer->FreeSlots(waiting->placeType);
    return free.empty() ? nullptr : free.front();
}

void LevelFTUEController::MaskBuildPlace() {
    SlotBuild* slot = BuildPlace();
    // With no slot to point at, mask and finger stay as they are.
    if (!slot) return;
    MaskBuildPlace(&slot->transform());
    if (showFingerOnBuilding) ShowFingerExplicit(&slot->transform());
}

void LevelFTUEController::MaskBuildPlace(Transform* t) {
    if (mask && t) mask->Show(t);
}

void LevelFTUEController::ShowFingerExplicit(Transform* pos) {
    if (finger && pos) finger->ShowFingerWorld(pos);
}

void LevelFTUEController::MaskHide() {
    if (mask) mask->Hide();
    if (finger) finger->HideFinger();
}

// Looks the animator up on each call and takes the first one in the scene, so with several in the
// scene their order decides which one pulses. HideBanner searches the same way.
void LevelFTUEController::ShowBanner() {
    if (auto* pulse = FindInScene<GraphicScaleAnimator>(gameObject())) pulse->Animate();
}

void LevelFTUEController::HideBanner() {
    if (auto* pulse = FindInScene<GraphicScaleAnimator>(gameObject())) pulse->KillAnimation();
}

void LevelFTUEController::ShowSettingsUI(bool b) {
    GameUI* ui = GameUI::registered();
    if (ui && ui->settingsUI) ui->settingsUI->SetActive(b);
}

}  // namespace lw
