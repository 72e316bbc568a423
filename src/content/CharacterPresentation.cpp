/*
 * Dresses a finished character with its fight visuals and registers the pooled objects those
 * visuals use. AddTo first moves the token to a graphics child, then adds the animator, damage,
 * burst and bar components, and last connects them to the events of the character's movement,
 * attacks and hit points. RegisterPrefabs supplies the number and burst templates, which the
 * components know only by pool key, so the keys in the settings link the two.
 * RegisterPresentedEnemies chains the cast builder and AddTo inside one template per enemy kind.
 * Templates that hold a pointer to the settings need them to outlive the pool's use of them.
 */
#include "content/CharacterPresentation.h"

#include <algorithm>

#include "combat/AttackController.h"
#include "combat/BlendShapeController.h"
#include "combat/CharacterAnimationController.h"
#include "combat/CharacterDespawnController.h"
#include "combat/ColorSettings.h"
#include "combat/DamageText.h"
#include "combat/DamageVfxController.h"
#include "combat/HpBarController.h"
#include "combat/Killable.h"
#include "combat/PooledParticle.h"
#include "combat/ShakePreset.h"
#include "combat/TokenAnimator.h"
#include "combat/VfxController.h"
#include "content/CharacterPrefabSettings.h"
#include "content/CharacterPrefabs.h"
#include "content/CharacterPresentationSettings.h"
#include "content/GameSounds.h"
#include "content/LevelHudSettings.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/FloatingText.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/TokenRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "map/AbstractCharacterController.h"
#include "map/EnemyController.h"
#include "map/MovementController.h"

namespace lw::CharacterPresentation {

namespace {

constexpr const char* kGfx = "Gfx";

// Copies field by field, because the target is a component on another object. A look field missing
// from this list falls back to its default once the token moves to the graphics child.
void CopyToken(const TokenRenderer& from, TokenRenderer& to) {
    to.icon = from.icon;
    to.radius = from.radius;
    to.elevation = from.elevation;
    to.squash = from.squash;
    to.baseColor = from.baseColor;
    to.rimColor = from.rimColor;
    to.iconColor = from.iconColor;
    to.emission = from.emission;
    to.rimWidth = from.rimWidth;
    to.alpha = from.alpha;
    to.shadow = from.shadow;
    to.shadowColor = from.shadowColor;
    to.shadowScale = from.shadowScale;
    to.sortingLayer = from.sortingLayer;
    to.sortingOffset = from.sortingOffset;
}

// The token on the graphics child, so that a hit can wobble the picture without touching the body's own
// transform (which the walk, the knock-back and the sink move). A token the cast builder put on the body
// moves down to a new "Gfx" child.
TokenRenderer* GraphicsToken(GameObject& body) {
    // A graphics child that already has a token is used as it stands, and nothing is copied or
    // removed.
    if (Transform* gfx = body.transform().Find(kGfx)) {
        if (auto* token = gfx->gameObject().GetComponent<TokenRenderer>()) return token;
    }
    GameObject* gfx = GameObject::Create(kGfx, &body.transform());
    gfx->transform().SetLocalPosition(Vector3::Zero());
    auto* token = gfx->AddComponent<TokenRenderer>();
    if (TokenRenderer* old = body.GetComponent<TokenRenderer>()) {
        CopyToken(*old, *token);
        // Removed only after its values are copied, and at once, so that the body and its child do
        // not both show a token.
        DestroyImmediate(old);
    }
    return token;
}

// A display-only slider: it takes no input, has no state transition, and its fill ignores raycasts
// so it does not catch clicks meant for something behind it.
Slider* AddBar(const char* name, Transform* parent, Color fill) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Stretch();
    auto* slider = go->AddComponent<Slider>();
    slider->SetInteractable(false);
    slider->transition = Selectable::Transition::None;
    GameObject* f = GameObject::CreateUI("Fill", &go->transform());
    f->rectTransform()->Stretch();
    auto* image = f->AddComponent<Image>();
    image->color = fill;
    image->raycastTarget = false;
    slider->fillRect = f->rectTransform();
    return slider;
}

// Builds the bar for either side; `hero` selects the fill colour and sets showInFights. `top` is
// the token's height, so the bar moves up with larger tokens.
void AddHpBar(GameObject& body, float top, const CharacterPresentationSettings& s, bool hero) {
    GameObject* go = GameObject::CreateUI("HpBar", &body.transform());
    auto* canvas = go->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    // Converts the bar's size to world units: with the defaults, 110 by 14 at 0.005 gives 0.55 by
    // 0.07.
    canvas->worldUnitsPerPixel = s.hpBarWorldUnitsPerPixel;
    go->rectTransform()->SetSizeDelta(s.hpBarSize);
    go->transform().SetLocalPosition({0, top + s.hpBarHeight, 0});
    GameObject* back = GameObject::CreateUI("Back", &go->transform());
    back->rectTransform()->Stretch();
    auto* backImage = back->AddComponent<Image>();
    backImage->color = s.hpBarBack;
    backImage->raycastTarget = false;
    auto* bar = body.AddComponent<HpBarController>();
    bar->hpCanvas = &go->transform();
    // Back, Trail and Top are created from back to front, and each is stretched over the whole
    // bar, so they overlap exactly.
    bar->hpSliderBotton = AddBar("Trail", &go->transform(), s.hpBarTrail);
    bar->hpSliderTop = AddBar("Top", &go->transform(), hero ? s.hpBarHeroFill : s.hpBarFill);
    bar->killable = body.GetComponent<Killable>();
    bar->showInFights = hero;
    go->SetActive(false);  // shown by the fight
}

// Passes on the blink's timing: with the defaults, in, hold and out take 0.08 + 0.05 + 0.12 =
// 0.25, followed by a wait of 3.
void AddBlink(GameObject& body, TokenRenderer* token, const CharacterPresentationSettings& s) {
    auto* blink = body.AddComponent<BlendShapeController>();
    blink->rend = token;
    blink->index = 0;
    blink->delay = s.blinkDelay;
    blink->durationIn = s.blinkIn;
    blink->waitIn = s.blinkHold;
    blink->durationOut = s.blinkOut;
    blink->waitOut = s.blinkWait;
    blink->closedColor = s.blinkColor;
}

GameObject* BuildDamageText(const CharacterPresentationSettings& s, Transform* parent) {
    ActivationBatch batch;
    GameObject* go = GameObject::Create(s.textPrefab, parent);
    auto* label = go->AddComponent<FloatingText>();
    label->fontSize = s.textSize;
    label->bold = true;
    label->outlineWidth = s.textOutline;
    label->lifetime = s.textLifeTime;
    // The label's own rise is switched off because DamageText gets the travel distance as distY.
    label->rise = 0;
    auto* text = go->AddComponent<DamageText>();
    text->damageText = label;
    text->fontSize = s.textSize;
    // One label serves both as the number and as the advantage icon.
    text->AttackerAdvenatageIcon = label;
    text->lifeTime = s.textLifeTime;
    text->distY = s.textDistY;
    text->adventageIcon = s.adventageIcon;
    text->disadvantageIcon = s.disadvantageIcon;
    return go;
}

}  // namespace

GameObject* BuildEffect(const EffectLook& look, Transform* parent) {
    ActivationBatch batch;
    GameObject* go = GameObject::Create(look.key, parent);
    auto* emitter = go->AddComponent<ParticleEmitter>();
    // The preset goes first, so that the look's count, speed and colours override it; applied
    // afterwards, it could undo them.
    emitter->ApplyPreset(look.dust ? ParticleEmitter::Preset::Dust : ParticleEmitter::Preset::Hit);
    emitter->burstCount = look.burstCount;
    emitter->speed = look.speed;
    emitter->startColor = look.startColor;
    emitter->endColor = look.endColor;
    go->AddComponent<PooledParticle>()->emitter = emitter;
    return go;
}

void RegisterAssetTypes(AssetDatabase& db) {
    db.RegisterType<ColorSettings>("ColorSettings");
    db.RegisterType<ShakePreset>("ShakePreset");
    db.RegisterType<CharacterPresentationSettings>("CharacterPresentationSettings");
    db.RegisterType<LevelHudSettings>("LevelHudSettings");
}

void RegisterPrefabs(const CharacterPresentationSettings& settings, ObjectPool& pool) {
    // The text template keeps this pointer, not a copy, so `settings` must outlive it. The burst
    // templates below copy their look instead, since the `looks` vector is local.
    const CharacterPresentationSettings* s = &settings;
    pool.Register(settings.textPrefab, [s](Transform* parent) { return BuildDamageText(*s, parent); });
    // Prewarming has to follow the registration, as it builds from the template stored under this
    // key.
    if (settings.prewarmTexts > 0) pool.Prewarm(settings.textPrefab, settings.prewarmTexts);
    std::vector<EffectLook> looks = settings.attackEffects;
    // The death burst joins the strikes and is registered last. If it shared a key with a strike,
    // its template would replace that one, so keys must differ.
    looks.push_back(settings.deathEffect);
    for (const EffectLook& look : looks)
        pool.Register(look.key, [look](Transform* parent) { return BuildEffect(look, parent); });
}

// Call it once per character: each call adds another set of components and event handlers. The
// token must be moved first, since the components below keep the pointer to it.
void AddTo(AbstractCharacterController& character, const CharacterPresentationSettings& s) {
    ActivationBatch batch;
    GameObject& body = character.gameObject();
    const bool hero = character.CompareTag("Player");
    TokenRenderer* token = GraphicsToken(body);
    // The token's height, twice its radius, is the base for the damage text and the bar: a radius
    // of 0.32 gives 0.64.
    const float top = token->radius * 2;

    auto* animator = token->gameObject().AddComponent<TokenAnimator>();
    animator->token = token;
    animator->bobHeight = s.bobHeight;
    animator->bobTime = s.bobTime;
    animator->lungeDistance = s.lungeDistance;
    animator->lungeTime = s.lungeTime;
    animator->deathSquash = s.deathSquash;
    animator->deathTime = s.deathTime;

    auto* anim = body.AddComponent<CharacterAnimationController>();
    anim->anim = animator;
    anim->gfx = &token->transform();
    anim->damageShake = s.damageShake;
    anim->despawnDuration = s.despawnDuration;
    anim->despawnDepth = s.despawnDepth;
    anim->despawnDelay = s.despawnDelay;
    // The pool takes a dead enemy back after its own delay; the sink has to be over by then to be seen.
    if (auto* despawn = body.GetComponent<CharacterDespawnController>())
        anim->despawnDelay = std::clamp(despawn->despawnDelay - s.despawnDuration, 0.0f, s.despawnDelay);

    auto* damage = body.AddComponent<DamageVfxController>();
    damage->mesh = token;
    damage->textPrefab = s.textPrefab;
    // The lowest and highest start of a number: for a top of 0.64 and the default offsets, 0.79
    // and 0.94.
    damage->verticalOffset = {top + s.textOffset.x, top + s.textOffset.y};
    damage->defaultColor = s.defaultColor;
    damage->damageColor = hero ? s.heroDamageColor : s.enemyDamageColor;
    damage->blockColor = s.blockColor;
    damage->dodgeColor = s.dodgeColor;
    damage->strongColor = s.strongColor;
    damage->strongScale = s.strongScale;
    damage->wordScale = s.wordScale;
    damage->damageFlickTime = s.damageFlickTime;
    damage->flickColor = s.flickColor;

    auto* vfx = body.AddComponent<VfxController>();
    // The order of the settings list is kept because it stands for the elements; reordering the
    // asset changes which burst a strike shows.
    for (const EffectLook& look : s.attackEffects) vfx->attackEffects.push_back(look.key);
    vfx->deathEffect = s.deathEffect.key;
    vfx->_attackVfxOffset = s.attackVfxOffset;

    AddHpBar(body, top, s, hero);
    if (!hero) AddBlink(body, token, s);

    // A character lacking movement, attacks or hit points skips that group of handlers and keeps
    // the rest.
    if (MovementController* movement = character.movement) {
        movement->onMoveStart.Add([anim] { anim->Move(true); });
        movement->onMoved.Wire([anim] { anim->Move(false); });
    }
    if (AttackController* attack = character.attackC) {
        attack->onAttack.Add([anim](AttackInfo) { anim->Attack(); });
        attack->onAttack.Add([vfx](AttackInfo info) { vfx->OnAttack(info); });
    }
    // For an enemy, the death handlers here join the drop and despawn handlers that BuildEnemy has
    // already added to the same event.
    if (Killable* killable = character.killable) {
        killable->onDamage.Add([anim](DamageInfo) { anim->Damage(); });
        killable->onDamage.Add([damage](DamageInfo info) { damage->OnDamage(info); });
        killable->onBlock.Add([damage] { damage->OnBlock(); });
        killable->onDodge.Add([damage] { damage->OnDodge(); });
        killable->onDeath.Add([anim] { anim->Death(); });
        killable->onDeath.Add([vfx] { vfx->OnDeath(); });
    }
    GameSounds::WireCharacter(character);
}

void RegisterPresentedEnemies(const CharacterPrefabSettings& cast,
                              const CharacterPresentationSettings& settings, ObjectPool& pool) {
    const CharacterPresentationSettings* s = &settings;
    for (const CharacterPrefabInfo& info : cast.enemies) {
        // The cast entry is copied into the template, while the presentation settings are held by
        // pointer and must stay alive for later builds.
        pool.Register(info.key, [info, s](Transform* parent) -> GameObject* {
            EnemyController* enemy = CharacterPrefabs::BuildEnemy(info, parent);
            if (!enemy) return nullptr;
            AddTo(*enemy, *s);
            return &enemy->gameObject();
        });
    }
}

}  // namespace lw::CharacterPresentation
