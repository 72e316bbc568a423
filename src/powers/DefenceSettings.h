#pragma once
// A defence power: takes `defencePercent` damage off every whole hundred of an attack whose element it
// is stronger than (see Killable).

#include "powers/PowerSettings.h"

namespace lw {

class StoredDefenceSettings;

struct DefenceSettings : PowerSettings {
    float defencePercent = 0.0f;

    // Fills this record from its stored form; like attacks, without the picture.
    void LoadStored(const StoredDefenceSettings& stored);

    static void Describe(AssetSchema<DefenceSettings>& s) {
        DescribeBase(s);
        s.Field("defencePercent", &DefenceSettings::defencePercent).Min(0).Required();
    }
};

}  // namespace lw
