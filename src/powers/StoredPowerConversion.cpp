/*
 * Copies a live power field by field into its saved form, and leaves the way back to LoadStored on
 * a newly made record. The picture name and the element are turned into numbers on the way.
 */
#include "powers/StoredPowerConversion.h"

#include <string>

#include "powers/AttackGenerator.h"

namespace lw {

namespace {

// Without a generator the stored picture is -1; the sprite name itself is not kept.
int SpriteId(const std::string& icon) {
    const AttackGenerator* generator = AttackGenerator::inst();
    return generator ? generator->GetIdBySprite(icon) : -1;
}

}  // namespace

StoredAttackSettings::StoredAttackSettings(const AttackSettings& atk) {
    SetQuietly(icon, SpriteId(atk.icon));
    SetQuietly(damage, atk.damage);
    SetQuietly(area, atk.area);
    // Saved as the enum's number, so renumbering Element would change what existing saves mean.
    SetQuietly(element, static_cast<int>(atk.element));
    SetQuietly(cooldown, atk.cooldown);
    SetQuietly(rareness, atk.rareness);
    SetQuietly(level, atk.level);
}

std::shared_ptr<AttackSettings> StoredAttackSettings::ConvertToScriptable() const {
    auto atk = std::make_shared<AttackSettings>();
    atk->LoadStored(*this);
    return atk;
}

StoredDefenceSettings::StoredDefenceSettings(const DefenceSettings& def) {
    SetQuietly(icon, SpriteId(def.icon));
    SetQuietly(defencePercent, def.defencePercent);
    SetQuietly(element, static_cast<int>(def.element));
    SetQuietly(rareness, def.rareness);
    SetQuietly(level, def.level);
}

std::shared_ptr<DefenceSettings> StoredDefenceSettings::ConvertToScriptable() const {
    auto def = std::make_shared<DefenceSettings>();
    def->LoadStored(*this);
    return def;
}

}  // namespace lw
