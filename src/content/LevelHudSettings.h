#pragma once
// The designer's values of the level's hero panel: the avatar's faces and when they change, the
// symbols of the four fight numbers, the item slots and the bar colours.

#include <string>
#include <vector>

#include "combat/PlayerAvatarController.h"
#include "engine/asset/AssetSchema.h"
#include "engine/asset/SingletonAsset.h"
#include "engine/math/Color.h"
#include "powers/InventoryItemType.h"

namespace lw {

struct HudItemSlot {
    InventoryItemType type = InventoryItemType::Head;
    std::string icon;  // the faint picture of an empty slot

    static void Describe(AssetSchema<HudItemSlot>& s) {
        s.Field("type", &HudItemSlot::type).Required();
        s.Field("icon", &HudItemSlot::icon).NotEmpty().Required();
    }
};

struct LevelHudSettings : SingletonAsset<LevelHudSettings> {
    std::vector<AvatarFace> faces;       // worst first
    std::vector<int> faceTrashold;       // hit-point percentages, ascending, the first 0; one per face
    std::vector<std::string> statIcons;  // damage, armor, regeneration, dodge
    std::vector<HudItemSlot> itemSlots;
    Color hpFill = Color::White();
    Color hpBack = Color::Black();
    Color cooldownText = Color::White();

    static void Describe(AssetSchema<LevelHudSettings>& s) {
        s.Field("faces", &LevelHudSettings::faces).NotEmpty().Required();
        s.Field("faceTrashold", &LevelHudSettings::faceTrashold).Range(0, 100).NotEmpty().Required();
        s.Field("statIcons", &LevelHudSettings::statIcons).NotEmpty().Required();
        s.Field("itemSlots", &LevelHudSettings::itemSlots).Required();
        s.Field("hpFill", &LevelHudSettings::hpFill).Required();
        s.Field("hpBack", &LevelHudSettings::hpBack).Required();
        s.Field("cooldownText", &LevelHudSettings::cooldownText);
    }
};

}  // namespace lw
