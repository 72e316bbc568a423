#pragma once
// The enemies' strength per loop: entry i multiplies the starting hit points of every character the
// pool hands out and the damage of every attacker but the hero while the loop count is i. It needs an
// entry for every loop count a level can reach (0 up to its last loop).

#include <vector>

#include "engine/asset/Asset.h"
#include "engine/asset/AssetSchema.h"

namespace lw {

struct PowerMultiplayers : Asset {
    std::vector<float> multis;

    static void Describe(AssetSchema<PowerMultiplayers>& s) {
        s.Field("multis", &PowerMultiplayers::multis).Min(0).NotEmpty().Required();
    }
};

}  // namespace lw
