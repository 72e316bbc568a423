#pragma once
// How characters look in a fight, as the level builds their presentation: the floating numbers, the
// hit flash, the hit wobble and the death sink, the token's walk, strike and fall, the particle bursts,
// the enemies' hit-point bars and their blinking.

#include <string>
#include <vector>

#include "combat/ShakeInfo.h"
#include "engine/asset/AssetSchema.h"
#include "engine/asset/SingletonAsset.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace lw {

// A pooled particle burst: the hit spark or dust preset with the designer's colours and strength.
struct EffectLook {
    std::string key;    // pool key
    bool dust = false;  // starts from the dust preset instead of the hit spark
    int burstCount = 10;
    Vector2 speed{2, 3.5f};
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);

    static void Describe(AssetSchema<EffectLook>& s) {
        s.Field("key", &EffectLook::key).NotEmpty().Required();
        s.Field("dust", &EffectLook::dust);
        s.Field("burstCount", &EffectLook::burstCount).Range(1, 64);
        s.Field("speed", &EffectLook::speed);
        s.Field("startColor", &EffectLook::startColor).Required();
        s.Field("endColor", &EffectLook::endColor).Required();
    }
};

struct CharacterPresentationSettings : SingletonAsset<CharacterPresentationSettings> {
    // Floating numbers.
    std::string textPrefab = "DamageText";  // pool key
    float textSize = 56;                    // canvas pixels
    float textLifeTime = 0.8f;
    float textDistY = 0.5f;
    Vector2 textOffset{0.15f, 0.3f};  // (min, max) world units above the top of the token
    Color defaultColor = Color::White();
    Color heroDamageColor = Color::White();
    Color enemyDamageColor = Color::White();
    Color blockColor = Color::White();
    Color dodgeColor = Color::White();
    Color strongColor = Color::White();  // a hit whose element beat the defence
    float strongScale = 1.3f;
    float wordScale = 0.8f;  // "BLOCKED" and "DODGED"
    float textOutline = 4;   // canvas pixels of dark outline around every number
    std::string adventageIcon;
    std::string disadvantageIcon;
    int prewarmTexts = 0;

    // Hit flash and reaction.
    float damageFlickTime = 0.1f;
    Color flickColor{0.2f, 0.2f, 0.2f, 1};
    ShakeInfo damageShake{0.25f, 1, 10};

    // After death: the sink. It ends before the pool takes the body back, whatever the delay says.
    float despawnDelay = 2;
    float despawnDuration = 0.25f;
    float despawnDepth = 0.4f;

    // The token's motions.
    float bobHeight = 0.06f;
    float bobTime = 0.16f;
    float lungeDistance = 0.18f;
    float lungeTime = 0.22f;
    Vector2 deathSquash{1.25f, 0.55f};
    float deathTime = 0.3f;

    // Particle bursts: a strike by element (plain, Fire, Earth, Water) and a death.
    std::vector<EffectLook> attackEffects;
    EffectLook deathEffect;
    float attackVfxOffset = 0.25f;

    // Enemies' hit-point bars (interface units on a world canvas).
    Vector2 hpBarSize{110, 14};
    float hpBarHeight = 0.25f;  // world units above the top of the token
    float hpBarWorldUnitsPerPixel = 0.005f;
    Color hpBarBack = Color::Black();
    Color hpBarTrail = Color::White();
    Color hpBarFill = Color::White();
    Color hpBarHeroFill = Color::White();  // the hero's own bar in a fight, in a colour of its side

    // Enemies' blinking.
    Vector2 blinkDelay{0, 2};
    float blinkIn = 0.08f;
    float blinkHold = 0.05f;
    float blinkOut = 0.12f;
    float blinkWait = 3;
    Color blinkColor = Color::Black();

    static void Describe(AssetSchema<CharacterPresentationSettings>& s) {
        using S = CharacterPresentationSettings;
        s.Field("textPrefab", &S::textPrefab).NotEmpty();
        s.Field("textSize", &S::textSize).Range(8, 200);
        s.Field("textLifeTime", &S::textLifeTime).Range(0.05, 10).Required();
        s.Field("textDistY", &S::textDistY).Required();
        s.Field("textOffset", &S::textOffset).Required();
        s.Field("defaultColor", &S::defaultColor).Required();
        s.Field("heroDamageColor", &S::heroDamageColor).Required();
        s.Field("enemyDamageColor", &S::enemyDamageColor).Required();
        s.Field("blockColor", &S::blockColor).Required();
        s.Field("dodgeColor", &S::dodgeColor).Required();
        s.Field("strongColor", &S::strongColor).Required();
        s.Field("strongScale", &S::strongScale).Range(0.5, 3);
        s.Field("wordScale", &S::wordScale).Range(0.3, 2);
        s.Field("textOutline", &S::textOutline).Range(0, 16);
        s.Field("adventageIcon", &S::adventageIcon).NotEmpty().Required();
        s.Field("disadvantageIcon", &S::disadvantageIcon).NotEmpty().Required();
        s.Field("prewarmTexts", &S::prewarmTexts).Range(0, 64);
        s.Field("damageFlickTime", &S::damageFlickTime).Min(0).Required();
        s.Field("flickColor", &S::flickColor).Required();
        s.Field("damageShake", &S::damageShake).Required();
        s.Field("despawnDelay", &S::despawnDelay).Min(0).Required();
        s.Field("despawnDuration", &S::despawnDuration).Min(0).Required();
        s.Field("despawnDepth", &S::despawnDepth).Min(0).Required();
        s.Field("bobHeight", &S::bobHeight).Min(0);
        s.Field("bobTime", &S::bobTime).Range(0.01, 5);
        s.Field("lungeDistance", &S::lungeDistance).Min(0);
        s.Field("lungeTime", &S::lungeTime).Range(0.01, 5);
        s.Field("deathSquash", &S::deathSquash);
        s.Field("deathTime", &S::deathTime).Range(0.01, 5);
        s.Field("attackEffects", &S::attackEffects).NotEmpty().Required();
        s.Field("deathEffect", &S::deathEffect).Required();
        s.Field("attackVfxOffset", &S::attackVfxOffset);
        s.Field("hpBarSize", &S::hpBarSize);
        s.Field("hpBarHeight", &S::hpBarHeight);
        s.Field("hpBarWorldUnitsPerPixel", &S::hpBarWorldUnitsPerPixel).Range(0.0001, 1);
        s.Field("hpBarBack", &S::hpBarBack).Required();
        s.Field("hpBarTrail", &S::hpBarTrail).Required();
        s.Field("hpBarFill", &S::hpBarFill).Required();
        s.Field("hpBarHeroFill", &S::hpBarHeroFill).Required();
        s.Field("blinkDelay", &S::blinkDelay);
        s.Field("blinkIn", &S::blinkIn).Min(0);
        s.Field("blinkHold", &S::blinkHold).Min(0);
        s.Field("blinkOut", &S::blinkOut).Min(0);
        s.Field("blinkWait", &S::blinkWait).Min(0);
        s.Field("blinkColor", &S::blinkColor).Required();
    }
};

}  // namespace lw
