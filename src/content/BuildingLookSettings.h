#pragma once
// How buildings and their effects look in a level: the building token, the element banner on it, the
// landing dust, the zone flash, and the particles that circle a tile under an area effect; and the
// menu's forecast of the next level's building elements.

#include <string>
#include <vector>

#include "combat/Element.h"
#include "content/CharacterPresentationSettings.h"
#include "engine/asset/AssetSchema.h"
#include "engine/asset/SingletonAsset.h"
#include "engine/math/Color.h"

namespace lw {

struct ElementLook {
    Element element = Element::Fire;
    std::string icon;
    Color color = Color::White();

    static void Describe(AssetSchema<ElementLook>& s) {
        s.Field("element", &ElementLook::element).Required();
        s.Field("icon", &ElementLook::icon).NotEmpty().Required();
        s.Field("color", &ElementLook::color).Required();
    }
};

// A particle that marks an affected tile by walking its border.
struct TileEffectLook {
    std::string key;  // the pool key the effect settings name
    Color color = Color::White();
    float rate = 10;             // particles per second
    Vector2 size{0.05f, 0.09f};  // world units
    float radius = 0.8f;         // side of the square walked, world units
    float animateTime = 3;       // seconds per round

    static void Describe(AssetSchema<TileEffectLook>& s) {
        s.Field("key", &TileEffectLook::key).NotEmpty().Required();
        s.Field("color", &TileEffectLook::color).Required();
        s.Field("rate", &TileEffectLook::rate).Range(0, 100);
        s.Field("size", &TileEffectLook::size);
        s.Field("radius", &TileEffectLook::radius).Range(0.05, 2);
        s.Field("animateTime", &TileEffectLook::animateTime).Range(0.1, 30);
    }
};

struct BuildingLookSettings : SingletonAsset<BuildingLookSettings> {
    Color bodyColor = Color::Rgb(0x27304D);  // the token's disc; the rim takes the building's colour
    float bannerRadius = 0.12f;
    std::vector<ElementLook> elements;
    EffectLook landingDust;
    std::vector<TileEffectLook> tileEffects;
    // The menu's element forecast while the element tutorial runs: fixed chances for Fire, Earth, Water.
    std::vector<int> tutorialChances{20, 20, 60};

    const ElementLook* Find(Element e) const {
        for (const auto& look : elements)
            if (look.element == e) return &look;
        return nullptr;
    }

    static void Describe(AssetSchema<BuildingLookSettings>& s) {
        s.Field("bodyColor", &BuildingLookSettings::bodyColor);
        s.Field("bannerRadius", &BuildingLookSettings::bannerRadius).Range(0.02, 1);
        s.Field("elements", &BuildingLookSettings::elements).NotEmpty().Required();
        s.Field("landingDust", &BuildingLookSettings::landingDust).Required();
        s.Field("tileEffects", &BuildingLookSettings::tileEffects);
        s.Field("tutorialChances", &BuildingLookSettings::tutorialChances);
    }
};

}  // namespace lw
