#pragma once
// The chest at the end of every level, won or lost: its look by the loops reached and what it holds.
// Currencies: amount = (min + (max - min) x loop / totalLoopCount) x lvlMulti((loop - 1) / (totalLoopCount
// - 1)), truncated, each share clamped to [0, 1]; nothing shows or is granted for 0 or less. Powers: one
// for every threshold of addPowerAfter that the loop count reaches, of a rareness drawn from
// powerChanceTable at that loop.

#include <string>
#include <vector>

#include "build/ChanceTable.h"
#include "combat/ShakeInfo.h"
#include "engine/asset/AssetChecks.h"
#include "engine/asset/AssetSchema.h"
#include "engine/asset/SingletonAsset.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace lw {

// One chest picture of the row: closed, open, the flash behind it on opening, and its colours.
struct ChestLook {
    std::string closed = "chest";
    std::string open = "open-treasure-chest";
    std::string flash = "ui/shadow";
    Color tint = Color::White();
    Color glow = Color::White();

    static void Describe(AssetSchema<ChestLook>& s) {
        s.Field("closed", &ChestLook::closed).NotEmpty();
        s.Field("open", &ChestLook::open).NotEmpty();
        s.Field("flash", &ChestLook::flash);
        s.Field("tint", &ChestLook::tint);
        s.Field("glow", &ChestLook::glow);
    }
};

struct LevelChestSettings : SingletonAsset<LevelChestSettings> {
    Vector2Int coinMinMax{10, 100};
    Vector2Int crystalMinMax{0, 5};
    Vector2Int energyMinMax{0, 10};
    AnimationCurve lvlMulti;
    std::vector<int> addPowerAfter;
    ChanceTable powerChanceTable;
    int tutorialCoins = 100;  // added to the coins while the core tutorial runs
    float itemAnimDelay = 0.6f;
    int maxRewardImgs = 5;
    std::vector<ChestLook> chests;  // by chest index, plainest first
    float continueBtndelay = 1.6f;
    float chestHideDelay = 1.0f;
    float chestShowDealy = 0.3f;
    float chestImgAnimTime = 0.2f;
    float chestVfxDuration = 0.6f;
    float rewardBgAnimTime = 0.5f;
    float openChestScale = 1.15f;
    ShakeInfo openShake{0.5f, 25, 8};
    ShakeInfo idleShake{0.5f, 25, 8};
    float idleInterval = 2;

    static void Describe(AssetSchema<LevelChestSettings>& s) {
        s.Field("coinMinMax", &LevelChestSettings::coinMinMax)
            .Min(0)
            .Required()
            .Satisfies(OrderedPairProblem);
        s.Field("crystalMinMax", &LevelChestSettings::crystalMinMax)
            .Min(0)
            .Required()
            .Satisfies(OrderedPairProblem);
        s.Field("energyMinMax", &LevelChestSettings::energyMinMax)
            .Min(0)
            .Required()
            .Satisfies(OrderedPairProblem);
        s.Field("lvlMulti", &LevelChestSettings::lvlMulti);
        s.Field("addPowerAfter", &LevelChestSettings::addPowerAfter).Range(0, 1000).NotEmpty().Required();
        s.Field("powerChanceTable", &LevelChestSettings::powerChanceTable).Required();
        s.Field("tutorialCoins", &LevelChestSettings::tutorialCoins).Range(0, 1000000);
        s.Field("itemAnimDelay", &LevelChestSettings::itemAnimDelay).Range(0, 10);
        s.Field("maxRewardImgs", &LevelChestSettings::maxRewardImgs).Range(0, 50);
        s.Field("chests", &LevelChestSettings::chests).NotEmpty().Required();
        s.Field("continueBtndelay", &LevelChestSettings::continueBtndelay).Range(0, 10);
        s.Field("chestHideDelay", &LevelChestSettings::chestHideDelay).Range(0, 10);
        s.Field("chestShowDealy", &LevelChestSettings::chestShowDealy).Range(0, 10);
        s.Field("chestImgAnimTime", &LevelChestSettings::chestImgAnimTime).Range(0, 10);
        s.Field("chestVfxDuration", &LevelChestSettings::chestVfxDuration).Range(0, 10);
        s.Field("rewardBgAnimTime", &LevelChestSettings::rewardBgAnimTime).Range(0, 10);
        s.Field("openChestScale", &LevelChestSettings::openChestScale).Range(0.1, 5);
        s.Field("openShake", &LevelChestSettings::openShake);
        s.Field("idleShake", &LevelChestSettings::idleShake);
        s.Field("idleInterval", &LevelChestSettings::idleInterval).Range(0, 60);
    }
};

}  // namespace lw
