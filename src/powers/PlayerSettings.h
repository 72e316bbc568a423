#pragma once
// The hero's settings record. It holds nothing yet; the hero component refers to one so that hero-wide
// tuning has a place to go.

#include "engine/asset/Asset.h"
#include "engine/asset/AssetSchema.h"

namespace lw {

struct PlayerSettings : Asset {
    static void Describe(AssetSchema<PlayerSettings>&) {}
};

}  // namespace lw
