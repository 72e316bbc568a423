#pragma once
// How fast characters walk and turn. One asset per kind of walker (the hero, enemies).

#include "engine/asset/AssetSchema.h"
#include "engine/asset/SingletonAsset.h"

namespace lw {

struct MovementSettings : Asset {
    float moveSpeed = 1;            // world units per second
    float rotationDuration = 0.2f;  // seconds for the turn after a step
    float stepInSpeed = 0;          // world units per second of the step into a fight's place; 0: moveSpeed

    static void Describe(AssetSchema<MovementSettings>& s) {
        s.Field("moveSpeed", &MovementSettings::moveSpeed).Min(0.001).Required();
        s.Field("rotationDuration", &MovementSettings::rotationDuration).Min(0).Required();
        s.Field("stepInSpeed", &MovementSettings::stepInSpeed).Min(0);
    }
};

}  // namespace lw
