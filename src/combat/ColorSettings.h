#pragma once
// The palette of the game's power and item cards: comparison texts, empty and filled slots, the item
// icon tint and one colour per rareness (0 common upwards).

#include <vector>

#include "engine/asset/AssetSchema.h"
#include "engine/asset/SingletonAsset.h"
#include "engine/math/Color.h"

namespace lw {

struct ColorSettings : SingletonAsset<ColorSettings> {
    Color regularText = Color::White();
    Color positiveText = Color::White();
    Color negativeText = Color::White();
    Color emptyOutline = Color::White();
    Color fullOutline = Color::White();
    Color emptyBackground = Color::White();
    Color itemIcon = Color::White();
    std::vector<Color> rareness;

    // The colour of `level`, or `fallback` when the list has no entry for it.
    Color Rareness(int level, Color fallback) const {
        if (level < 0 || level >= static_cast<int>(rareness.size())) return fallback;
        return rareness[static_cast<size_t>(level)];
    }

    static void Describe(AssetSchema<ColorSettings>& s) {
        s.Field("regularText", &ColorSettings::regularText).Required();
        s.Field("positiveText", &ColorSettings::positiveText).Required();
        s.Field("negativeText", &ColorSettings::negativeText).Required();
        s.Field("emptyOutline", &ColorSettings::emptyOutline).Required();
        s.Field("fullOutline", &ColorSettings::fullOutline).Required();
        s.Field("emptyBackground", &ColorSettings::emptyBackground).Required();
        s.Field("itemIcon", &ColorSettings::itemIcon).Required();
        s.Field("rareness", &ColorSettings::rareness).NotEmpty().Required();
    }
};

}  // namespace lw
