/*
 * Assembles the game's characters from CharacterPrefabInfo records. BuildBody makes the part that
 * hero and enemies share and returns its pieces as Parts; BuildHero and BuildEnemy add their own
 * controllers and hand them those pointers. RegisterEnemies wraps BuildEnemy in one pool template
 * per enemy kind. The order of the AddComponent calls matters, so the attacks are added by each
 * builder and not in the shared step.
 */
#include "content/CharacterPrefabs.h"

#include "combat/AttackController.h"
#include "combat/CharacterDespawnController.h"
#include "combat/DropController.h"
#include "combat/Killable.h"
#include "combat/OutOfFightBadge.h"
#include "combat/StatsController.h"
#include "content/CharacterPrefabSettings.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/TokenRenderer.h"
#include "engine/render/WorldBadge.h"
#include "map/EnemyController.h"
#include "map/MovementController.h"
#include "map/PlayerController.h"
#include "map/WaypointController.h"

namespace lw {
namespace CharacterPrefabs {

namespace {

// Pointers into one character under construction, passed between the build steps. They own nothing
// and are good only as long as `go` lives.
struct Parts {
    GameObject* go = nullptr;
    MovementController* movement = nullptr;
    StatsController* stats = nullptr;
    Killable* killable = nullptr;
};

// What every character has before its character controller: token, movement, stats and hit points.
Parts BuildBody(const CharacterPrefabInfo& info, Transform* parent) {
    Parts p;
    p.go = GameObject::Create(info.key, parent);
    p.go->SetTag(info.tag);
    auto* token = p.go->AddComponent<TokenRenderer>();
    token->icon = info.icon;
    token->radius = info.radius;
    token->baseColor = info.baseColor;
    token->rimColor = info.rimColor;
    // A glow alpha of 0, the default, leaves the token's own shadow as it is; any higher value
    // turns that shadow into the glow.
    if (info.glowColor.a > 0) {
        token->shadowColor = info.glowColor;
        token->shadowScale = 1.6f;
    }
    if (!info.marker.empty()) {
        GameObject* marker = GameObject::Create("Marker", &p.go->transform());
        // Twice the radius is the top of the token: a radius of 0.32 puts the sign 0.64 above the
        // body's origin.
        marker->transform().SetLocalPosition({0, 2 * info.radius, 0});
        auto* sign = marker->AddComponent<WorldBadge>();
        sign->text = info.marker;
        sign->color = Color::Rgb(0x141A2E, 0.92f);
        sign->rimColor = info.markerColor;
        sign->textColor = info.markerColor;
        sign->fontSize = 30;
        sign->offset = {0, -34};
        sign->bob = 5;
        p.go->AddComponent<OutOfFightBadge>()->badge = sign;
    }
    p.movement = p.go->AddComponent<MovementController>();
    p.movement->settings = info.movement.get();
    p.stats = p.go->AddComponent<StatsController>();
    p.stats->startingStats = info.stats.get();
    p.killable = p.go->AddComponent<Killable>();
    p.killable->stats = p.stats;
    return p;
}

// Kept out of BuildBody so that each builder places the attacks itself: after the PlayerController
// for the hero, before the EnemyController for an enemy.
AttackController* AddAttacks(Parts& p) {
    auto* attack = p.go->AddComponent<AttackController>();
    attack->stats = p.stats;
    return attack;
}

}  // namespace

PlayerController* BuildHero(const CharacterPrefabInfo& info, Transform* parent) {
    ActivationBatch batch;
    Parts p = BuildBody(info, parent);
    auto* hero = p.go->AddComponent<PlayerController>();
    hero->movement = p.movement;
    hero->killable = p.killable;
    hero->attackC = AddAttacks(p);
    return hero;
}

EnemyController* BuildEnemy(const CharacterPrefabInfo& info, Transform* parent) {
    ActivationBatch batch;
    Parts p = BuildBody(info, parent);
    auto* waypoints = p.go->AddComponent<WaypointController>();
    waypoints->movement = p.movement;
    auto* drop = p.go->AddComponent<DropController>();
    drop->dropPriority = info.dropPriority;
    auto* despawn = p.go->AddComponent<CharacterDespawnController>();
    despawn->despawnDelay = info.despawnDelay;
    auto* attack = AddAttacks(p);
    auto* enemy = p.go->AddComponent<EnemyController>();
    enemy->movement = p.movement;
    enemy->killable = p.killable;
    enemy->attackC = attack;
    enemy->waypointC = waypoints;
    // The template's wiring: a death drops the item (if this enemy was chosen) and, after the delay,
    // returns the enemy to the pool. Hit flashes, damage numbers and the death animation belong to the
    // character presentation, which is not part of the game yet.
    p.killable->onDeath.Add([drop] { drop->CreateDrop(); });
    // Both handlers capture components that sit on the same object as the Killable holding them,
    // so the pointers need no check.
    p.killable->onDeath.Add([despawn] { despawn->Despawn(); });
    return enemy;
}

void RegisterEnemies(const CharacterPrefabSettings& settings, ObjectPool& pool) {
    for (const CharacterPrefabInfo& info : settings.enemies) {
        // `info` is captured by value: the template keeps its own copy and does not depend on the
        // settings' vector staying in place.
        pool.Register(info.key, [info](Transform* parent) {
            EnemyController* enemy = BuildEnemy(info, parent);
            return enemy ? &enemy->gameObject() : nullptr;
        });
    }
}

}  // namespace CharacterPrefabs
}  // namespace lw
