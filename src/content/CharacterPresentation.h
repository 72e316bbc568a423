#pragma once
// What a character shows of a fight, added to a character the cast builders made: its token on a
// graphics child "Gfx" with the token's animator, the animation controller, damage numbers and hit flash,
// strike and death bursts, and for enemies the hit-point bar "HpBar" and the blinking. Everything is
// wired to the character's own events here, as its template:
//
//   walking (onMoveStart / onMoved)  -> CharacterAnimationController.Move(true / false)
//   AttackController.onAttack        -> CharacterAnimationController.Attack, VfxController.OnAttack
//   Killable.onDamage                -> CharacterAnimationController.Damage, DamageVfxController.OnDamage
//   Killable.onBlock / onDodge       -> DamageVfxController.OnBlock / OnDodge
//   Killable.onDeath                 -> CharacterAnimationController.Death, VfxController.OnDeath
//   hits, blocks, dodges, death      -> their sound cues (GameSounds::WireCharacter)
//
// The hero is told apart by its "Player" tag: it gets no bar (the panel shows its hit points) and no
// blinking (it is never handed out by the pool, which is what starts it).

namespace lw {

class AbstractCharacterController;
class AssetDatabase;
class GameObject;
class ObjectPool;
class Transform;
struct CharacterPrefabSettings;
struct EffectLook;
struct CharacterPresentationSettings;

namespace CharacterPresentation {

// The settings types of the presentation and the hero panel: ColorSettings, ShakePreset,
// CharacterPresentationSettings, LevelHudSettings.
void RegisterAssetTypes(AssetDatabase& db);

// One burst effect object (a pool template's builder).
GameObject* BuildEffect(const EffectLook& look, Transform* parent);
// Registers the templates the presentation takes from the pool: the damage number and the bursts.
void RegisterPrefabs(const CharacterPresentationSettings& settings, ObjectPool& pool);
// Adds the presentation to a character that has its token, movement, hit points and attacks. Call it
// right after building the character, before it first runs.
void AddTo(AbstractCharacterController& character, const CharacterPresentationSettings& settings);
// Registers every enemy kind of `cast` with `pool` like CharacterPrefabs::RegisterEnemies, each with
// its presentation added; replaces templates registered under the same keys.
void RegisterPresentedEnemies(const CharacterPrefabSettings& cast,
                              const CharacterPresentationSettings& settings, ObjectPool& pool);

}  // namespace CharacterPresentation
}  // namespace lw
