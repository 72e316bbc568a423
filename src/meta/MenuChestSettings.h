#pragma once
// The shop's free chest: how long it cooks between two openings (real time, also while the game is closed),
// what it gives (a number of random powers of random rareness) and how its box moves.

#include "combat/ShakeInfo.h"
#include "engine/asset/AssetChecks.h"
#include "engine/asset/AssetSchema.h"
#include "engine/asset/SingletonAsset.h"
#include "engine/math/Vector.h"

namespace lw {

struct MenuChestSettings : SingletonAsset<MenuChestSettings> {
    float chestCookTime = 43200;   // seconds from one opening to the next ready chest
    Vector2Int powerAmount{2, 4};  // powers per opening, both ends included
    int maxRareness = 2;           // rareness drawn from 0 to this, both included
    float itemAnimDelay = 0.4f;    // seconds before a reward power flies in
    float chestAnimTime = 0.15f;   // half the chest's pulse
    float rewardBoxAnimTime = 0.3f;
    ShakeInfo idleShake{0.5f, 25, 8};
    float idleInterval = 2;

    static void Describe(AssetSchema<MenuChestSettings>& s) {
        s.Field("chestCookTime", &MenuChestSettings::chestCookTime).Range(1, 1e8).Required();
        s.Field("powerAmount", &MenuChestSettings::powerAmount)
            .Min(0)
            .Required()
            .Satisfies(OrderedPairProblem);
        s.Field("maxRareness", &MenuChestSettings::maxRareness).Range(0, 3).Required();
        s.Field("itemAnimDelay", &MenuChestSettings::itemAnimDelay).Range(0, 10);
        s.Field("chestAnimTime", &MenuChestSettings::chestAnimTime).Range(0, 10);
        s.Field("rewardBoxAnimTime", &MenuChestSettings::rewardBoxAnimTime).Range(0, 10);
        s.Field("idleShake", &MenuChestSettings::idleShake);
        s.Field("idleInterval", &MenuChestSettings::idleInterval).Range(0, 60);
    }
};

}  // namespace lw
