#pragma once
// An attack power: a target attack hits one enemy, an area attack every live enemy. How it is chosen
// and how hard it hits in a fight is the attack controller's.

#include <memory>
#include <vector>

#include "powers/PowerSettings.h"

namespace lw {

class StoredAttackSettings;

struct AttackSettings : PowerSettings {
    bool area = false;
    int damage = 0;
    int cooldown = 0;  // in turns

    // Fills this record from its stored form; the picture comes from the power generator's sprite
    // table (none when the stored id is not in it).
    void LoadStored(const StoredAttackSettings& stored);

    // From rareness 0 three steps take damage d to 2d, 3d, 4d (integer steps, truncated).
    void PowerUp() override;
    // Damage 0 to 19 grows by 1, 20 to 29 by 2, and so on.
    void LevelUp() override;
    // Target and area attacks are different powers even with the same element and rareness.
    CompareResult Compare(const PowerSettings* other) const override;
    PowerTypeId TypeId() const override { return area ? PowerTypeId::Area : PowerTypeId::Target; }

    static void Describe(AssetSchema<AttackSettings>& s) {
        DescribeBase(s);
        s.Field("area", &AttackSettings::area);
        s.Field("damage", &AttackSettings::damage).Min(0).Required();
        s.Field("cooldown", &AttackSettings::cooldown).Min(0).Required();
    }
};

using AttackList = std::vector<std::shared_ptr<AttackSettings>>;

}  // namespace lw
