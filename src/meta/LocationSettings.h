#pragma once
// The location cards of the map screen: one per location, in location order, with its picture and colours,
// the hint a locked one shows, and how the cards slide.

#include <string>
#include <vector>

#include "engine/asset/AssetSchema.h"
#include "engine/asset/SingletonAsset.h"
#include "engine/math/Color.h"

namespace lw {

struct LocationCard {
    std::string name;
    std::string icon;               // the card's picture
    Color color = Color::White();   // the card's ground
    Color accent = Color::White();  // the picture's and the name's colour
    std::string lockedHint;         // how a locked location opens

    static void Describe(AssetSchema<LocationCard>& s) {
        s.Field("name", &LocationCard::name).NotEmpty().Required();
        s.Field("icon", &LocationCard::icon).NotEmpty().Required();
        s.Field("color", &LocationCard::color);
        s.Field("accent", &LocationCard::accent);
        s.Field("lockedHint", &LocationCard::lockedHint);
    }
};

struct LocationSettings : SingletonAsset<LocationSettings> {
    std::vector<LocationCard> cards;
    std::string lockedIcon = "padlock";
    Color colorLocked = Color(0.35f, 0.38f, 0.45f, 1);
    float offset = 60;            // between two cards
    float locChangeTime = 0.35f;  // one slide

    static void Describe(AssetSchema<LocationSettings>& s) {
        s.Field("cards", &LocationSettings::cards).NotEmpty().Required();
        s.Field("lockedIcon", &LocationSettings::lockedIcon).NotEmpty();
        s.Field("colorLocked", &LocationSettings::colorLocked);
        s.Field("offset", &LocationSettings::offset).Range(0, 1000);
        s.Field("locChangeTime", &LocationSettings::locChangeTime).Range(0, 5);
    }
};

}  // namespace lw
