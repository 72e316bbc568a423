#pragma once
// How buildings and their effects look in a level: the building's block, the element banner on it, the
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

// A building that must stand out (the boss's): its own block and colours, and a sign over it.
struct BuildingLookOverride {
    std::string building;  // the BuildPrefab's name
    float height = 0.3f;
    Color topColor = Color::Rgb(0x2A1F3D);
    Color sideColor = Color::Rgb(0xFFB02E);
    Color iconColor = Color::Rgb(0xFFB02E);
    std::string markerText;  // the sign over it; none without text and icon
    std::string markerIcon;
    Color markerColor = Color::Rgb(0x2A1F3D);
    Color markerRim = Color::Rgb(0xFFB02E);

    static void Describe(AssetSchema<BuildingLookOverride>& s) {
        s.Field("building", &BuildingLookOverride::building).NotEmpty().Required();
        s.Field("height", &BuildingLookOverride::height).Range(0.02, 2);
        s.Field("topColor", &BuildingLookOverride::topColor);
        s.Field("sideColor", &BuildingLookOverride::sideColor);
        s.Field("iconColor", &BuildingLookOverride::iconColor);
        s.Field("markerText", &BuildingLookOverride::markerText);
        s.Field("markerIcon", &BuildingLookOverride::markerIcon);
        s.Field("markerColor", &BuildingLookOverride::markerColor);
        s.Field("markerRim", &BuildingLookOverride::markerRim);
    }
};

struct BuildingLookSettings : SingletonAsset<BuildingLookSettings> {
    // A building is a low block on its tile with its picture on the top face: the top in `bodyColor`,
    // the sides in the building's own colour (its element's).
    Color bodyColor = Color::Rgb(0x27304D);
    float blockHeight = 0.14f;  // world units
    float iconScale = 0.8f;     // of the top face
    float bannerRadius = 0.12f;
    std::vector<BuildingLookOverride> overrides;
    std::vector<ElementLook> elements;
    EffectLook landingDust;
    std::vector<TileEffectLook> tileEffects;
    // The menu's element forecast while the element tutorial runs: fixed chances for Fire, Earth, Water.
    std::vector<int> tutorialChances{20, 20, 60};

    const BuildingLookOverride* Override(const std::string& building) const {
        for (const auto& o : overrides)
            if (o.building == building) return &o;
        return nullptr;
    }
    const ElementLook* Find(Element e) const {
        for (const auto& look : elements)
            if (look.element == e) return &look;
        return nullptr;
    }

    static void Describe(AssetSchema<BuildingLookSettings>& s) {
        s.Field("bodyColor", &BuildingLookSettings::bodyColor);
        s.Field("blockHeight", &BuildingLookSettings::blockHeight).Range(0.02, 2);
        s.Field("iconScale", &BuildingLookSettings::iconScale).Range(0.1, 1);
        s.Field("bannerRadius", &BuildingLookSettings::bannerRadius).Range(0.02, 1);
        s.Field("overrides", &BuildingLookSettings::overrides);
        s.Field("elements", &BuildingLookSettings::elements).NotEmpty().Required();
        s.Field("landingDust", &BuildingLookSettings::landingDust).Required();
        s.Field("tileEffects", &BuildingLookSettings::tileEffects);
        s.Field("tutorialChances", &BuildingLookSettings::tutorialChances);
    }
};

}  // namespace lw
