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

    // Fills this record from its stored form. The picture is not looked up (the sprite table of the
    // power generator is not part of the game yet), so a converted record has no icon.
    void LoadStored(const StoredAttackSettings& stored);

    static void Describe(AssetSchema<AttackSettings>& s) {
        DescribeBase(s);
        s.Field("area", &AttackSettings::area);
        s.Field("damage", &AttackSettings::damage).Min(0).Required();
        s.Field("cooldown", &AttackSettings::cooldown).Min(0).Required();
    }
};

using AttackList = std::vector<std::shared_ptr<AttackSettings>>;

}  // namespace lw
