#pragma once
// Which sound the game plays for what happens, and which music where: every cue names a SoundEffect and
// every loop a MusicTrack (assets/audio). A name that is not there stops start-up like any other broken
// designer data; a cue left null stays silent.

#include <string>
#include <vector>

#include "engine/asset/AssetRef.h"
#include "engine/asset/AssetSchema.h"
#include "engine/asset/SingletonAsset.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/SoundEffect.h"

namespace lw {

// The music of one location's level scene: its loop, and the loop that takes over once the boss is there.
struct LocationMusic {
    std::string scene;
    AssetRef<MusicTrack> music;
    AssetRef<MusicTrack> bossMusic;

    static void Describe(AssetSchema<LocationMusic>& s) {
        s.Field("scene", &LocationMusic::scene).NotEmpty().Required();
        s.Field("music", &LocationMusic::music).Required();
        s.Field("bossMusic", &LocationMusic::bossMusic).Required();
    }
};

struct SoundCueSettings : SingletonAsset<SoundCueSettings> {
    using Cue = AssetRef<SoundEffect>;
    // The interface.
    Cue tap;       // any button
    Cue toggle;    // a switch flipped (sound, vibration)
    Cue tabSlide;  // the menu's screens slide to another tab
    // A level.
    Cue levelStart;  // the first tap
    Cue loop;        // a loop completed
    Cue choiceOpen;  // the loop's choices come up
    Cue cardPick;    // a building card picked
    Cue itemTaken;   // an item taken from the item choice
    Cue buildingPlaced;
    Cue buildingLands;  // the building's fall ends
    Cue spawn;          // an enemy appears on the road
    Cue hitPlain;       // a hit without a power
    Cue hitFire;
    Cue hitEarth;
    Cue hitWater;
    Cue block;
    Cue dodge;
    Cue enemyDeath;
    Cue heroDeath;
    Cue bossDeath;
    Cue bossArrival;  // the boss's building rises
    Cue itemDrop;     // a fallen enemy drops an item
    Cue levelWon;
    Cue levelLost;
    // Meta screens.
    Cue chestOpen;
    Cue rewardFly;
    Cue fuse;
    Cue upgrade;
    Cue energyRefill;
    Cue narratorType;  // one letter of the narrator's typing

    AssetRef<MusicTrack> menuMusic;
    AssetRef<MusicTrack> levelMusic;  // levels without a location of their own (the tutorial stand-ins)
    std::vector<LocationMusic> locations;
    float levelEndFade = 1.0f;  // seconds the level's music takes to fade under the end jingle

    // The music of a level scene: its location's, or the plain level music.
    const MusicTrack* MusicOf(const std::string& scene, bool boss) const;

    static void Describe(AssetSchema<SoundCueSettings>& s) {
        s.Field("tap", &SoundCueSettings::tap);
        s.Field("toggle", &SoundCueSettings::toggle);
        s.Field("tabSlide", &SoundCueSettings::tabSlide);
        s.Field("levelStart", &SoundCueSettings::levelStart);
        s.Field("loop", &SoundCueSettings::loop);
        s.Field("choiceOpen", &SoundCueSettings::choiceOpen);
        s.Field("cardPick", &SoundCueSettings::cardPick);
        s.Field("itemTaken", &SoundCueSettings::itemTaken);
        s.Field("buildingPlaced", &SoundCueSettings::buildingPlaced);
        s.Field("buildingLands", &SoundCueSettings::buildingLands);
        s.Field("spawn", &SoundCueSettings::spawn);
        s.Field("hitPlain", &SoundCueSettings::hitPlain);
        s.Field("hitFire", &SoundCueSettings::hitFire);
        s.Field("hitEarth", &SoundCueSettings::hitEarth);
        s.Field("hitWater", &SoundCueSettings::hitWater);
        s.Field("block", &SoundCueSettings::block);
        s.Field("dodge", &SoundCueSettings::dodge);
        s.Field("enemyDeath", &SoundCueSettings::enemyDeath);
        s.Field("heroDeath", &SoundCueSettings::heroDeath);
        s.Field("bossDeath", &SoundCueSettings::bossDeath);
        s.Field("bossArrival", &SoundCueSettings::bossArrival);
        s.Field("itemDrop", &SoundCueSettings::itemDrop);
        s.Field("levelWon", &SoundCueSettings::levelWon);
        s.Field("levelLost", &SoundCueSettings::levelLost);
        s.Field("chestOpen", &SoundCueSettings::chestOpen);
        s.Field("rewardFly", &SoundCueSettings::rewardFly);
        s.Field("fuse", &SoundCueSettings::fuse);
        s.Field("upgrade", &SoundCueSettings::upgrade);
        s.Field("energyRefill", &SoundCueSettings::energyRefill);
        s.Field("narratorType", &SoundCueSettings::narratorType);
        s.Field("menuMusic", &SoundCueSettings::menuMusic);
        s.Field("levelMusic", &SoundCueSettings::levelMusic);
        s.Field("locations", &SoundCueSettings::locations);
        s.Field("levelEndFade", &SoundCueSettings::levelEndFade).Range(0, 10);
    }
};

}  // namespace lw
