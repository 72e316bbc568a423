#pragma once
// The designer's values of the level's hero panel: the avatar's faces and when they change, the
// symbols of the four fight numbers, the item slots, the bar colours and the speed toggle.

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
    std::vector<Color> statColors;       // of the symbols, in the same order (none: white)
    std::vector<HudItemSlot> itemSlots;
    Color hpFill = Color::White();
    Color hpBack = Color::Black();
    Color cooldownText = Color::White();
    // The speed toggle: the fast speed, and its picture and colour at normal speed [0] and fast [1].
    float speedMulti = 2;
    std::vector<std::string> speedSprites;
    std::vector<Color> speedColors;
    // The loop counter under the panel: the edge round its letters, so that it reads over any tile.
    float loopOutline = 0;
    Color loopOutlineColor = Color::Black();

    static void Describe(AssetSchema<LevelHudSettings>& s) {
        s.Field("faces", &LevelHudSettings::faces).NotEmpty().Required();
        s.Field("faceTrashold", &LevelHudSettings::faceTrashold).Range(0, 100).NotEmpty().Required();
        s.Field("statIcons", &LevelHudSettings::statIcons).NotEmpty().Required();
        s.Field("itemSlots", &LevelHudSettings::itemSlots).Required();
        s.Field("hpFill", &LevelHudSettings::hpFill).Required();
        s.Field("hpBack", &LevelHudSettings::hpBack).Required();
        s.Field("cooldownText", &LevelHudSettings::cooldownText);
        s.Field("statColors", &LevelHudSettings::statColors);
        s.Field("speedMulti", &LevelHudSettings::speedMulti).Range(1, 8);
        s.Field("speedSprites", &LevelHudSettings::speedSprites);
        s.Field("speedColors", &LevelHudSettings::speedColors);
        s.Field("loopOutline", &LevelHudSettings::loopOutline).Range(0, 12);
        s.Field("loopOutlineColor", &LevelHudSettings::loopOutlineColor);
    }
};

}  // namespace lw
