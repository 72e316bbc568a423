#pragma once
// The game's sound cues in one place. A component of the main scene that listens to the game's Signals and
// the level's events and plays the cues of SoundCueSettings through the audio service, so that game code
// never calls the sound itself:
//
//   GameC.onMenuLoad / a level scene loaded   -> menu music / the location's music
//   GameC.onLevelStart, onLevelEnd(won)       -> levelStart; levelWon or levelLost over the music fading
//   PlayerLoopController.onLoop               -> loop
//   PlayerLoopController.onInputSequenceStart -> choiceOpen
//   BuildingSystemManager.onBuildSelected     -> cardPick
//   a building placed (the player's, the level's) -> buildingPlaced, then buildingLands as its fall ends
//   the boss's building placed                -> bossArrival, and the location's boss music
//   SlotSpawner.onSpawn                       -> spawn
//   DropController.onItemDrop                 -> itemDrop
//   the hero's InventoryController.onItemEquip -> itemTaken
//   ChestUI.onChestOpen, MenuChestController.onOpen (any scene) -> chestOpen
//   TabNavigation.onTabSelection              -> tabSlide
//   PowerFuseController.onFuse                -> fuse
//   PowerDescriptionController.onUpgrade      -> upgrade
//   PowerEquipController.onPowerEquip         -> itemTaken (a power equipped in the menu)
//   RewardFlight.onFlight                     -> rewardFly
//   NarratorController.onLetterTyped          -> narratorType
//   any Button pressed                        -> tap
//   SLS.Data.Game.Energy going up             -> energyRefill
//   SLS.Data.Settings.SoundEnabled            -> the audio service muted while it is off; toggle
//   SLS.Data.Settings.VibrationEnabled        -> toggle
//
// The characters' own cues (hits by element, blocks, dodges, deaths) are wired by WireCharacter, which
// the character presentation calls for every character it builds.

#include <string>

#include "content/SoundCueSettings.h"
#include "engine/core/Component.h"

namespace lw {

class AbstractCharacterController;
class Build;
class Scene;

class GameSounds : public Component {
public:
    const SoundCueSettings* cues = nullptr;  // SoundCueSettings::inst() when not set

    // Plays a cue (a null cue is silent).
    static void Play(const AssetRef<SoundEffect>& cue);
    // The character's hits, blocks, dodges and death play their cues.
    static void WireCharacter(AbstractCharacterController& character);

    void Start() override;
    void OnDestroy() override;

private:
    // A listener, for a signal with any arguments, that plays one of the cues.
    auto CueOf(AssetRef<SoundEffect> SoundCueSettings::*cue) {
        return [this, cue](auto&&...) {
            if (cues) Play(cues->*cue);
        };
    }
    void OnSceneLoaded(Scene& scene);
    void OnBuildingPlaced(Build* build, bool boss);
    void ApplySoundSetting();
    void OnEnergy(int energy);

    std::string levelScene_;  // the level scene that plays, for its boss music
    int energy_ = 0;          // the last energy seen, to tell a refill from a payment
};

}  // namespace lw
