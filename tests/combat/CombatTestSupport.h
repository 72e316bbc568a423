#pragma once
// Small builders for fight tests: characters made of the real combat components, power records and a
// stats record in one call.

#include <memory>
#include <string>

#include "combat/AttackController.h"
#include "combat/Killable.h"
#include "combat/Stats.h"
#include "combat/StatsController.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/GameObject.h"
#include "powers/AttackSettings.h"
#include "powers/DefenceSettings.h"

namespace lw::test {

inline Stats MakeStats(int maxHp, int damage, float turn = 1.0f) {
    Stats s;
    s.maxHp = maxHp;
    s.baseAttackDamage = damage;
    s.baseTurnDuration = turn;
    return s;
}

inline std::shared_ptr<AttackSettings> MakeAttack(bool area, int damage, int cooldown,
                                                  Element element = Element::Fire) {
    auto a = std::make_shared<AttackSettings>();
    a->area = area;
    a->damage = damage;
    a->cooldown = cooldown;
    a->element = element;
    return a;
}

inline std::shared_ptr<DefenceSettings> MakeDefence(Element element, float percent) {
    auto d = std::make_shared<DefenceSettings>();
    d->element = element;
    d->defencePercent = percent;
    return d;
}

struct Fighter {
    GameObject* go = nullptr;
    StatsController* stats = nullptr;
    Killable* killable = nullptr;
    AttackController* attack = nullptr;
};

// A character object with stats, hit points and attacks wired to each other; C adds the character
// controller (PlayerController, EnemyController) when given. Runs no frame: Start comes with the next.
template <class C = void>
Fighter MakeFighter(const std::string& name, const Stats& stats, const std::string& tag = "Untagged") {
    ActivationBatch batch;  // Awake after every field is set
    Fighter f;
    f.go = GameObject::Create(name);
    f.go->SetTag(tag);
    f.stats = f.go->AddComponent<StatsController>();
    f.stats->stats = stats;
    f.killable = f.go->AddComponent<Killable>();
    f.killable->stats = f.stats;
    if constexpr (!std::is_void_v<C>) {
        auto* c = f.go->AddComponent<C>();
        c->killable = f.killable;
    }
    f.attack = f.go->AddComponent<AttackController>();
    f.attack->stats = f.stats;
    if constexpr (!std::is_void_v<C>) f.go->GetComponent<C>()->attackC = f.attack;
    return f;
}

}  // namespace lw::test
