#pragma once
// How often a running game asks the remote-settings service again after its first fetch at start-up
// (it also asks at every menu load).

#include "engine/asset/AssetSchema.h"
#include "engine/asset/SingletonAsset.h"

namespace lw {

struct RemoteConfigSettings : SingletonAsset<RemoteConfigSettings> {
    float refetchSeconds = 30;  // of play; 0: only at start-up and menu loads

    static void Describe(AssetSchema<RemoteConfigSettings>& s) {
        s.Field("refetchSeconds", &RemoteConfigSettings::refetchSeconds).Range(0, 86400).Required();
    }
};

}  // namespace lw
