/*
 * Turns game events into sound effects and music. Start subscribes to the game-wide signals with
 * the component as the key, and OnDestroy removes those subscriptions by the same key;
 * OnSceneLoaded adds listeners to the objects of each scene that loads. Most listeners come from
 * CueOf and end in Play, which passes the cue to the audio service. WireCharacter stands apart: it
 * is static, needs no GameSounds instance, and looks the settings up whenever a cue is due.
 */
#include "content/GameSounds.h"

#include "build/AutoBuildManager.h"
#include "build/Build.h"
#include "build/BuildAnimationController.h"
#include "build/BuildingSystemManager.h"
#include "build/SlotSpawner.h"
#include "build/SpawnRuleBoss.h"
#include "combat/AttackController.h"
#include "combat/DropController.h"
#include "combat/Killable.h"
#include "content/SoundCueSettings.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "map/AbstractCharacterController.h"
#include "map/PlayerLoopController.h"
#include "meta/ChestUI.h"
#include "meta/MenuChestController.h"
#include "meta/RewardFlight.h"
#include "powers/InventoryController.h"
#include "powers/PowerDescriptionController.h"
#include "powers/PowerEquipController.h"
#include "powers/PowerFuseController.h"
#include "save/SLS.h"
#include "tutorial/NarratorController.h"
#include "ui/TabNavigation.h"
#include "util/InvokeExtensions.h"

namespace lw {

namespace {

const SoundCueSettings* Cues() {
    return SoundCueSettings::inst();
}

// Collects the components of one type from the whole scene. Each call walks all the objects anew,
// which suits scene loading but not per-frame work.
template <class T>
std::vector<T*> ComponentsIn(const Scene& scene) {
    std::vector<T*> found;
    scene.ForEachObject([&found](GameObject* go) {
        for (T* c : go->GetComponents<T>()) found.push_back(c);
        return true;
    });
    return found;
}

}  // namespace

// A listed location answers for itself even when its track is unset: the result is then null, not
// levelMusic. The general level music serves scenes that no location lists, and there the boss
// flag changes nothing.
const MusicTrack* SoundCueSettings::MusicOf(const std::string& scene, bool boss) const {
    for (const LocationMusic& location : locations)
        if (location.scene == scene) return boss ? location.bossMusic.get() : location.music.get();
    return levelMusic.get();
}

void GameSounds::Play(const AssetRef<SoundEffect>& cue) {
    if (!cue) return;
    // Without a running engine the cue is dropped silently.
    if (Engine* engine = Engine::TryGet()) engine->Service<AudioService>().Play(cue.get());
}

// Call it once per character: the listeners carry no key, so a second call would add them again
// and double the cues. A character without an attack controller or a killable part just skips
// those cues.
void GameSounds::WireCharacter(AbstractCharacterController& character) {
    const bool hero = character.CompareTag("Player");
    const bool boss = character.CompareTag("Boss");
    if (AttackController* attack = character.attackC) {
        attack->onAttack.Add([](AttackInfo info) {
            const SoundCueSettings* cues = Cues();
            if (!cues) return;
            // An element without a case here plays nothing.
            switch (info.element) {
                case Element::Fire:
                    return Play(cues->hitFire);
                case Element::Earth:
                    return Play(cues->hitEarth);
                case Element::Water:
                    return Play(cues->hitWater);
                case Element::None:
                    return Play(cues->hitPlain);
            }
        });
    }
    if (Killable* killable = character.killable) {
        killable->onBlock.Add([] {
            if (const SoundCueSettings* cues = Cues()) Play(cues->block);
        });
        killable->onDodge.Add([] {
            if (const SoundCueSettings* cues = Cues()) Play(cues->dodge);
        });
        // The pool's characters change tags only when built, so the kind of death is known now.
        killable->onDeath.Add([hero, boss] {
            const SoundCueSettings* cues = Cues();
            if (!cues) return;
            Play(hero ? cues->heroDeath : boss ? cues->bossDeath : cues->enemyDeath);
        });
    }
}

void GameSounds::Start() {
    // Cues assigned before Start are kept.
    if (!cues) cues = Cues();
    Engine& engine = Engine::Get();
    engine.scenes().sceneLoaded.Add(
        [this](Scene* scene) {
            if (scene) OnSceneLoaded(*scene);
        },
        this);
    GameC::onMenuLoad.Add(
        [this] {
            // Forgets the last level, so its name does not linger while the menu is open.
            levelScene_.clear();
            if (cues) Engine::Get().Service<AudioService>().PlayMusic(cues->menuMusic.get());
        },
        this);
    GameC::onLevelStart.Add(CueOf(&SoundCueSettings::levelStart), this);
    GameC::onLevelEnd.Add(
        [this](bool won) {
            if (!cues) return;
            // A null track with a fade time lets the level's music die away under the won or lost
            // cue.
            Engine::Get().Service<AudioService>().PlayMusic(nullptr, cues->levelEndFade);
            Play(won ? cues->levelWon : cues->levelLost);
        },
        this);
    PlayerLoopController::onLoop.Add(CueOf(&SoundCueSettings::loop), this);
    PlayerLoopController::onInputSequenceStart.Add(CueOf(&SoundCueSettings::choiceOpen), this);
    DropController::onItemDrop.Add(CueOf(&SoundCueSettings::itemDrop), this);
    Button::onAnyClick.Add(CueOf(&SoundCueSettings::tap), this);
    RewardFlight::onFlight.Add(CueOf(&SoundCueSettings::rewardFly), this);
    NarratorController::onLetterTyped.Add(CueOf(&SoundCueSettings::narratorType), this);
    // Without save data these listeners are skipped and the sound stays on.
    if (SaveLoadData* data = SLS::TryData()) {
        // Switched on, the switch's click is the first thing heard; switched off, it is already muted.
        data->Settings.SoundEnabled.OnValueChanged.Add(
            [this](bool) {
                ApplySoundSetting();
                if (cues) Play(cues->toggle);
            },
            this);
        data->Settings.VibrationEnabled.OnValueChanged.Add(CueOf(&SoundCueSettings::toggle), this);
        // Starts from the saved amount. If it stayed at 0, paying 1 out of a saved 5 would arrive
        // as 4, look like a rise from 0 and play the refill cue.
        energy_ = data->Game.Energy.Value();
        data->Game.Energy.OnValueChanged.Add([this](int energy) { OnEnergy(energy); }, this);
    }
    // The listener above hears changes only, so the saved setting has to be applied once here.
    ApplySoundSetting();
}

// The signals subscribed to in Start can outlive this component, and their listeners hold its
// pointer, so a subscription added there needs its removal here. The engine and the save data may
// already be gone at this point, hence the Try forms.
void GameSounds::OnDestroy() {
    if (Engine* engine = Engine::TryGet()) engine->scenes().sceneLoaded.RemoveByKey(this);
    GameC::onMenuLoad.RemoveByKey(this);
    GameC::onLevelStart.RemoveByKey(this);
    GameC::onLevelEnd.RemoveByKey(this);
    PlayerLoopController::onLoop.RemoveByKey(this);
    PlayerLoopController::onInputSequenceStart.RemoveByKey(this);
    DropController::onItemDrop.RemoveByKey(this);
    Button::onAnyClick.RemoveByKey(this);
    RewardFlight::onFlight.RemoveByKey(this);
    NarratorController::onLetterTyped.RemoveByKey(this);
    if (SaveLoadData* data = SLS::TryData()) {
        data->Settings.SoundEnabled.OnValueChanged.RemoveByKey(this);
        data->Settings.VibrationEnabled.OnValueChanged.RemoveByKey(this);
        data->Game.Energy.OnValueChanged.RemoveByKey(this);
    }
}

void GameSounds::OnEnergy(int energy) {
    // A refill or a reward raises it; playing a level pays it.
    if (energy > energy_ && cues) Play(cues->energyRefill);
    // Stored after a fall as well as a rise: 5 to 4 is silent, and the next 4 to 5 plays the
    // refill.
    energy_ = energy;
}

void GameSounds::ApplySoundSetting() {
    SaveLoadData* data = SLS::TryData();
    // Without save data the expression is false, so the sound is on.
    Engine::Get().Service<AudioService>().SetMuted(data && !data->Settings.SoundEnabled.Value());
}

void GameSounds::OnSceneLoaded(Scene& scene) {
    // This check also covers OnBuildingPlaced, which uses cues untested: its listeners are added
    // further down, past this return.
    if (!cues) return;
    // The listeners go on the scene's objects and go with them.
    for (ChestUI* chest : ComponentsIn<ChestUI>(scene))
        chest->onChestOpen.Add(CueOf(&SoundCueSettings::chestOpen), this);
    for (MenuChestController* chest : ComponentsIn<MenuChestController>(scene))
        chest->onOpen.Add(CueOf(&SoundCueSettings::chestOpen), this);
    for (TabNavigation* tabs : ComponentsIn<TabNavigation>(scene))
        tabs->onTabSelection.Add(CueOf(&SoundCueSettings::tabSlide), this);
    for (PowerFuseController* fuse : ComponentsIn<PowerFuseController>(scene))
        fuse->onFuse.Add(CueOf(&SoundCueSettings::fuse), this);
    for (PowerDescriptionController* power : ComponentsIn<PowerDescriptionController>(scene))
        power->onUpgrade.Add(CueOf(&SoundCueSettings::upgrade), this);
    for (PowerEquipController* equip : ComponentsIn<PowerEquipController>(scene))
        equip->onPowerEquip.Add(CueOf(&SoundCueSettings::itemTaken), this);
    // What follows is for level scenes. Any other scene leaves the music alone; the menu's starts
    // from onMenuLoad.
    if (ComponentsIn<LevelController>(scene).empty()) return;
    levelScene_ = scene.name();
    Engine::Get().Service<AudioService>().PlayMusic(cues->MusicOf(levelScene_, false));
    for (BuildingSystemManager* offer : ComponentsIn<BuildingSystemManager>(scene)) {
        offer->onBuildSelected.Add(CueOf(&SoundCueSettings::cardPick), this);
        // A building the player places never counts as the boss's.
        offer->onBuildSet.Add([this](Build* build) { OnBuildingPlaced(build, false); }, this);
    }
    const BuildPrefab* bossBuild = nullptr;
    // Should a scene hold several boss rules, the last one found decides; with none, bossBuild
    // stays null.
    for (SpawnRuleBoss* rule : ComponentsIn<SpawnRuleBoss>(scene)) bossBuild = rule->bossBuild;
    for (AutoBuildManager* builder : ComponentsIn<AutoBuildManager>(scene))
        builder->onBuildSet.Add(
            [this, bossBuild](Build* build) {
                OnBuildingPlaced(build, build && bossBuild && build->prefab == bossBuild);
            },
            this);
    for (SlotSpawner* spawner : ComponentsIn<SlotSpawner>(scene))
        spawner->onSpawn.Add(CueOf(&SoundCueSettings::spawn), this);
    for (InventoryController* inventory : ComponentsIn<InventoryController>(scene))
        inventory->onItemEquip.Add(CueOf(&SoundCueSettings::itemTaken), this);
}

// Plays the arrival at once and the landing when the fall ends. For the boss it also switches to
// the boss music of the scene remembered in levelScene_, which OnSceneLoaded sets before adding
// these listeners.
void GameSounds::OnBuildingPlaced(Build* build, bool boss) {
    if (boss) {
        Play(cues->bossArrival);
        Engine::Get().Service<AudioService>().PlayMusic(cues->MusicOf(levelScene_, true));
    } else {
        Play(cues->buildingPlaced);
    }
    // The landing sounds as the fall ends.
    float fall = 0;
    if (build)
        if (auto* animation = build->GetComponent<BuildAnimationController>()) fall = animation->animDuration;
    // With no build, no animation or a zero duration, the landing plays together with the placing
    // cue.
    if (fall <= 0) return Play(cues->buildingLands);
    // A fall of 0.5 seconds brings the landing cue half a second after the placing one. The call
    // is scheduled on this component rather than on the building.
    InvokeExtensions::Invoke(this, fall, CueOf(&SoundCueSettings::buildingLands));
}

}  // namespace lw
