#pragma once
// A defence power: takes `defencePercent` damage off every whole hundred of an attack whose element it
// is stronger than (see Killable).

#include "powers/PowerSettings.h"

namespace lw {

class StoredDefenceSettings;

struct DefenceSettings : PowerSettings {
    float defencePercent = 0.0f;

    // Fills this record from its stored form, the picture from the power generator's sprite table.
    void LoadStored(const StoredDefenceSettings& stored);

    // From rareness 0 three steps take percent p to 2p, 3p, 4p.
    void PowerUp() override;
    // Adds a whole tenth of the percent, at least 1: 2.5 becomes 3.5, 25 becomes 27.
    void LevelUp() override;
    CompareResult Compare(const PowerSettings* other) const override;
    PowerTypeId TypeId() const override { return PowerTypeId::Defence; }

    static void Describe(AssetSchema<DefenceSettings>& s) {
        DescribeBase(s);
        s.Field("defencePercent", &DefenceSettings::defencePercent).Min(0).Required();
    }
};

}  // namespace lw
