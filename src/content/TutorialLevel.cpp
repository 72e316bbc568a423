/*
 * Assembles a tutorial level and runs those of its steps that need the level live.
 * BuildTutorialLevel lays the teaching components over the built level scene, wires them to the
 * overlay's mask, finger, arrow and narrator, and turns the settings' lines into narrator parts
 * whose actions call back into those components. TutorialScript takes over at Start: it places the
 * preset buildings, then subscribes to level, item and building events with itself as the key that
 * OnDestroy removes them by. The narrator's arrow action later reads the slots it recorded, so
 * their order must stay that of the settings' presets.
 */
#include "content/TutorialLevel.h"

#include <algorithm>

#include "build/AutoBuildManager.h"
#include "build/Build.h"
#include "build/BuildingSystemManager.h"
#include "build/SlotBuild.h"
#include "combat/DropController.h"
#include "content/LevelScene.h"
#include "content/TutorialLevelSettings.h"
#include "content/TutorialOverlay.h"
#include "content/UiBuilder.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "map/EnemyController.h"
#include "map/MapController.h"
#include "map/PlayerLoopController.h"
#include "map/Tile.h"
#include "meta/ChestRewardController.h"
#include "meta/ChestUI.h"
#include "powers/InventoryController.h"
#include "tutorial/ArrowFTUEController.h"
#include "tutorial/BuildingFTUE.h"
#include "tutorial/ElementDisabler.h"
#include "tutorial/FingerFTUEController.h"
#include "tutorial/ItemsFTUE.h"
#include "tutorial/LevelFTUEController.h"
#include "tutorial/MaskFTUEController.h"
#include "tutorial/NarrativeController.h"
#include "tutorial/NarrativeFingerController.h"
#include "tutorial/NarratorController.h"
#include "tutorial/TutorialController.h"
#include "tutorial/Tutorial_TapToPlay.h"
#include "tutorial/Tutorial_TypeText.h"
#include "ui/ItemSelectorControllerUI.h"
#include "ui/LevelUI.h"
#include "util/InvokeExtensions.h"

namespace lw {

namespace {

// The same visitor goes to scene after scene, so what its lambda captures, such as a running
// count, carries over from one scene to the next.
template <class T>
void ForEachInLoadedScenes(T&& visit) {
    for (auto& scene : Engine::Get().scenes().loadedScenes()) scene->ForEachObject(visit);
}

}  // namespace

// PlacePresets checks the settings itself, so the null check can follow it. Each listener below is
// added when its setting asks for it, and is keyed with this because its lambda belongs to this
// component.
void TutorialScript::Start() {
    PlacePresets();
    if (!settings) return;
    if (settings->dropItems > 0)
        GameC::onLevelStart.AddOnce(
            [this] {
                // The preset buildings' enemies come onto the road within their spawners' delay; each one
                // that comes takes an item, until the level's count is reached.
                InvokeExtensions::InvokeRepeating(this, 0.1f, 0.25f, 20, [this] {
                    // Asks for just what is still lacking: with dropItems 3 and one enemy marked
                    // in the first pass, the next pass asks for 2. Once the count is reached it
                    // asks for 0, and the remaining repeats change nothing.
                    dropsMarked_ += MarkDrops(settings->dropItems - dropsMarked_);
                });
            },
            this);
    // The selector is kept in selector_ so that OnDestroy can unsubscribe from the very object
    // listened to, without going through LevelUI again.
    if (settings->itemsWalk)
        if (LevelUI* ui = LevelUI::inst(); ui && ui->itemSelectorUI)
            (selector_ = ui->itemSelectorUI)
                ->onShow.AddOnce(
                    [this] {
                        if (auto* walk = GetComponent<ItemsFTUE>()) walk->SetFinger();
                    },
                    this);
    // Added with Add, not AddOnce, so that later picks are placed automatically too.
    if (settings->autoPlacement)
        if (BuildingSystemManager* offer = BuildingSystemManager::inst())
            offer->onBuildSelected.Add(
                [this] {
                    // A moment for the player to see the place light up before the building lands.
                    InvokeExtensions::Invoke(this, 0.6f, [] {
                        // During the delay the manager or the picked building may have gone, so
                        // both are looked up anew instead of being captured.
                        if (BuildingSystemManager* o = BuildingSystemManager::registered();
                            o && o->_currentBuild)
                            o->SetBuildAutoFTUE();
                    });
                },
                this);
}

// Takes off listeners that may still be waiting, such as the level start one when the level is
// left before it begins; their lambdas hold this.
void TutorialScript::OnDestroy() {
    GameC::onLevelStart.RemoveByKey(this);
    if (ItemSelectorControllerUI* selector = selector_.get()) selector->onShow.RemoveByKey(this);
    if (BuildingSystemManager* offer = BuildingSystemManager::registered())
        offer->onBuildSelected.RemoveByKey(this);
}

namespace {

// Free places of a kind by their distance from the start tile, nearest first: the tutorial builds near
// the start, where the player's eye is, and the preset buildings stand farther along the road, so that
// their enemies wait on the road instead of crowding the start tile.
std::vector<SlotBuild*> ByDistanceFromStart(std::vector<SlotBuild*> slots) {
    // Measures from the loop's current tile, which is the start tile as long as the loop has not
    // moved on. Without a loop, map or tile the distances are taken from the world origin.
    PlayerLoopController* loop = PlayerLoopController::registered();
    const Tile* first = loop && loop->mapC ? loop->mapC->GetCurrentTile() : nullptr;
    const Vector3 start = first ? first->transform().position() : Vector3{};
    // The sort is stable so that places equally far away keep the order they came in, and a slot
    // number in the settings keeps meaning the same place.
    std::stable_sort(slots.begin(), slots.end(), [start](SlotBuild* a, SlotBuild* b) {
        return (a->transform().position() - start).Length() < (b->transform().position() - start).Length();
    });
    return slots;
}

}  // namespace

// The tutorial's own place is chosen before the presets are built and then struck from their
// lists, so that no preset takes it. Without a manager or settings presetSlots_ stays empty.
void TutorialScript::PlacePresets() {
    BuildingSystemManager* offer = BuildingSystemManager::inst();
    AutoBuildManager* builder = AutoBuildManager::inst();
    if (!offer || !settings) return;
    // The slots may not have been collected yet when this runs, and the lists below would then
    // come out empty.
    if (offer->buildSlots.empty()) offer->FindBuildSlots();
    std::vector<SlotBuild*> close = ByDistanceFromStart(offer->FreeSlots(BuildPlaceType::Close));
    // A number past the end gives no place at all: with 3 free places, tutorialSlot 2 is the
    // farthest of them, while 3 gives null and SetSlotFTUE is not called below.
    SlotBuild* tutorialPlace = settings->tutorialSlot < static_cast<int>(close.size())
                                   ? close[static_cast<size_t>(settings->tutorialSlot)]
                                   : nullptr;
    for (const TutorialPreset& preset : settings->presets) {
        const BuildPrefab* build = preset.build.get();
        // The free places are asked for again for each preset, because the building just spawned
        // may have taken one.
        std::vector<SlotBuild*> free = ByDistanceFromStart(offer->FreeSlots(build->placeType));
        std::erase(free, tutorialPlace);
        std::reverse(free.begin(), free.end());  // farthest first
        // The slot counts from the far end, and a number past the list falls back to the nearest
        // place. With places left at distances 9, 7, 4 and 2, slot 0 gives 9, slot 3 gives 2, and
        // slot 8 gives 2 as well.
        SlotBuild* slot = preset.slot < static_cast<int>(free.size()) ? free[static_cast<size_t>(preset.slot)]
                          : free.empty()                              ? nullptr
                                                                      : free.back();
        // Recorded even when null, so that index i here stays preset i of the settings; the target
        // of a narrator line relies on that.
        presetSlots_.emplace_back(slot);
        if (slot && builder) builder->SpawnBuild(build, slot);
    }
    if (tutorialPlace) offer->SetSlotFTUE(tutorialPlace);
}

int TutorialScript::MarkDrops(int count) {
    InventoryController* inventory = nullptr;
    ForEachInLoadedScenes([&inventory](GameObject* go) {
        if (go->activeInHierarchy() && !go->GetComponent<EnemyController>())
            inventory = go->GetComponent<InventoryController>();
        return inventory == nullptr;
    });
    // Returning 0 leaves dropsMarked_ as it was, so the next repeat asks for the same number
    // again.
    if (!inventory) return 0;
    int marked = 0;
    ForEachInLoadedScenes([&](GameObject* go) {
        // Tested ahead of each object, so a count of 0 marks nothing and a further scene cannot
        // push the total past count.
        if (marked >= count) return false;
        if (!go->activeInHierarchy() || !go->GetComponent<EnemyController>()) return true;
        DropController* drop = go->GetComponent<DropController>();
        // An enemy whose statsToBase is already set is passed over and not counted, so repeated
        // calls move on to other enemies.
        if (drop && !drop->statsToBase) drop->SetAsDropCreator(inventory), ++marked;
        return true;
    });
    return marked;
}

void BuildTutorialLevel(Scene& scene, const TutorialLevelSettings& s) {
    // Lives until the function returns, so the whole build falls within one batch; the components
    // below get their fields after AddComponent.
    ActivationBatch batch;
    LevelSceneParts parts = BuildLevelScene(scene, *s.level, s.draftIndex);
    if (parts.loop) {
        parts.loop->offsetTilePlayerUI = s.choiceTiles;
        parts.loop->skipItemUI = s.skipItemChoice;
        parts.loop->skipBuildUI = s.skipBuildChoice;
    }
    TutorialOverlay overlay = TutorialOverlayBuilder::Build(s.welcomeText);
    // The chest pays as for at least the level's chest loops, so the menu tutorials after it have their
    // powers to teach with (a tutorial level ends at its first loop).
    if (GameObject* chest = scene.Find("Canvas/Screens/Chest"); chest && s.chestLoops > 0) {
        auto* ui = chest->GetComponent<ChestUI>();
        auto* reward = chest->GetComponent<ChestRewardController>();
        if (ui && reward) {
            // The listener filed under the reward is replaced, not joined by another, or one
            // opening would pay twice. With chestLoops 3, a chest opened at loop 1 pays as for 3,
            // and one opened at loop 5 still pays as for 5.
            ui->onChestOpen.RemoveByKey(reward);
            const int loops = s.chestLoops;
            ui->onChestOpen.Add([reward, loops](int loop) { reward->GenerateReward(std::max(loop, loops)); },
                                reward);
        }
    }
    // The welcome hint says what the plain start hint says, in its place.
    if (!s.welcomeText.empty() && parts.canvas)
        if (GameObject* hint = scene.Find("Canvas/StartHint")) hint->SetActive(false);

    GameObject* go = scene.CreateObject("Tutorial");
    auto* hints = go->AddComponent<TutorialController>();
    // The overlay fills this list when there is a welcome text; without one the controller gets no
    // Welcome element.
    if (!overlay.welcome.empty()) {
        TutorialElement welcome;
        welcome.tag = "Welcome";
        welcome.activateEvent = TutorialEvent::Manual;
        welcome.deactivateEvent = TutorialEvent::LevelStart;
        for (TutorialItem* item : overlay.welcome) welcome.items.emplace_back(item);
        hints->tutorialItems.push_back(std::move(welcome));
    }
    auto* disabler = go->AddComponent<ElementDisabler>();
    disabler->buildManagerSettings = s.offer.get();
    auto* script = go->AddComponent<TutorialScript>();
    // The script keeps a pointer to the caller's settings and reads it in Start and in later
    // callbacks, so they must outlive the component.
    script->settings = &s;
    auto* ftue = go->AddComponent<LevelFTUEController>();
    ftue->idFTUE = s.idFTUE;
    ftue->lastTutorialLevel = s.lastTutorialLevel;
    ftue->maskBuildSelect = s.maskBuildSelect;
    ftue->showFingerOnBuilding = s.showFingerOnBuilding;
    ftue->endOnLoop = s.endOnLoop;
    ftue->hideDoneItems = s.hideDoneItems;
    // The same mask and finger also go to ItemsFTUE below, so the two components drive the same
    // objects on screen.
    ftue->mask = overlay.mask;
    ftue->finger = overlay.finger;
    auto* items = go->AddComponent<ItemsFTUE>();
    items->finger = overlay.finger;
    items->mask = overlay.mask;
    go->AddComponent<BuildingFTUE>();

    auto* pointing = go->AddComponent<NarrativeFingerController>();
    pointing->finger = overlay.arrow;
    auto* story = go->AddComponent<NarrativeController>();
    story->narrator = overlay.narrator;
    story->narratorDelay = s.narratorDelay;
    int activation = 0;
    // The listed types are joined as bit flags, so their order and repeats do not matter and an
    // empty list gives 0.
    for (NarratorActivationType a : s.narratorActivation) activation |= a;
    story->narratorActivation = activation;
    for (const TutorialLine& line : s.lines) {
        NarrativePart part;
        part.text = line.text;
        part.pauseBehaviour = line.pauseBehaviour;
        part.breakPoint = line.breakPoint;
        // Copied out of the line, so that the action, which runs much later, holds the number and
        // not a reference into the settings.
        const int target = line.target;
        switch (line.action) {
            case TutorialAction::None:
                break;
            case TutorialAction::ShowBg:
                part.action.Add([ftue] { ftue->ShowBg(); });
                break;
            case TutorialAction::MaskHide:
                part.action.Add([ftue] { ftue->MaskHide(); });
                break;
            case TutorialAction::PointAtPreset:
                part.action.Add([script, pointing, target] {
                    // The arrow's targets are the preset buildings' places, filled once they stand.
                    pointing->targets.clear();
                    // Read when the line shows, because presetSlots is still empty while the scene
                    // is being built. A preset without a place becomes a null target instead of
                    // being left out, so target 1 still means the second preset.
                    for (const Ref<SlotBuild>& slot : script->presetSlots())
                        pointing->targets.push_back(slot ? &slot->transform() : nullptr);
                    pointing->ShowTarget(target);
                });
                break;
            case TutorialAction::HideArrow:
                part.action.Add([pointing] { pointing->HideTarget(); });
                break;
            case TutorialAction::ShowBanner:
                part.action.Add([ftue] { ftue->ShowBanner(); });
                break;
            case TutorialAction::HideBanner:
                part.action.Add([ftue] { ftue->HideBanner(); });
                break;
        }
        story->narativeParts.push_back(std::move(part));
    }
}

}  // namespace lw
