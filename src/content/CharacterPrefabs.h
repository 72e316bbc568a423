#pragma once
// Builds the characters: the hero once per level, the enemy kinds as object-pool templates. Each is one
// object with its token, movement, stats, hit points, attacks and character controller; enemies also
// carry their drop, despawn and waypoint parts, with death wired to the drop and the despawn.
//
// Component order matters for the hero: its PlayerController runs before its AttackController, so the
// equipped powers are loaded before the cooldown list is taken from them.

#include <string_view>

namespace lw {

class EnemyController;
class ObjectPool;
class PlayerController;
class Transform;
struct CharacterPrefabInfo;
struct CharacterPrefabSettings;

namespace CharacterPrefabs {

PlayerController* BuildHero(const CharacterPrefabInfo& info, Transform* parent = nullptr);
EnemyController* BuildEnemy(const CharacterPrefabInfo& info, Transform* parent = nullptr);
// Registers every enemy kind of `settings` with `pool` under its key.
void RegisterEnemies(const CharacterPrefabSettings& settings, ObjectPool& pool);

}  // namespace CharacterPrefabs
}  // namespace lw
