#pragma once
// A fight's presentation under test: characters dressed by the content builder exactly as the level
// dresses them, with the settings written out here so that every timing a test checks is in view.

#include <string>
#include <vector>

#include "combat/CombatTestSupport.h"
#include "combat/DamageText.h"
#include "content/CharacterPresentation.h"
#include "content/CharacterPresentationSettings.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/TokenRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace lw::test {

inline CharacterPresentationSettings PresentationSettings() {
    CharacterPresentationSettings s;
    s.textLifeTime = 0.8f;
    s.textDistY = 0.5f;
    s.textOffset = {0.1f, 0.3f};
    s.defaultColor = Color::Rgb(0xC9CFDB);
    s.heroDamageColor = Color::Rgb(0xF25C5C);
    s.enemyDamageColor = Color::Rgb(0xF2F4F8);
    s.blockColor = Color::Rgb(0x8FB8FF);
    s.dodgeColor = Color::Rgb(0xA8F0B4);
    s.strongColor = Color::Rgb(0xFFB02E);
    s.strongScale = 1.5f;
    s.wordScale = 0.75f;
    s.adventageIcon = "crossed-swords";
    s.disadvantageIcon = "shield";
    s.damageFlickTime = 0.1f;
    s.flickColor = Color(0.2f, 0.2f, 0.2f, 1);
    s.damageShake = {0.25f, 0.5f, 10};
    s.despawnDelay = 2;
    s.despawnDuration = 0.25f;
    s.despawnDepth = 0.4f;
    s.attackEffects = {{"StrikePlain"}, {"StrikeFire"}, {"StrikeEarth"}, {"StrikeWater"}};
    s.deathEffect = {"DeathPuff", true};
    s.hpBarTrail = Color::White();
    s.hpBarFill = Color::Rgb(0xF25C5C);
    s.hpBarHeroFill = Color::Rgb(0x5BD96B);
    s.blinkDelay = {0.5f, 0.5f};
    return s;
}

// A character as the cast builder makes it (its token on the body) with its presentation added.
template <class C>
Fighter PresentedFighter(const std::string& name, const Stats& stats, const std::string& tag,
                         const CharacterPresentationSettings& settings) {
    Fighter f;
    {
        ActivationBatch batch;
        f = MakeFighter<C>(name, stats, tag);
        auto* token = f.go->AddComponent<TokenRenderer>();
        token->icon = tag == "Player" ? "hooded-figure" : "goblin-head";
        token->radius = 0.3f;
        CharacterPresentation::AddTo(*f.go->GetComponent<C>(), settings);
    }
    return f;
}

inline GameObject* MakeMainCamera() {
    GameObject* cam = GameObject::Create("MainCamera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->transform().SetRotation(Camera::IsoRotation());
    return cam;
}

// Every live (active) object of the running engine that carries T.
template <class T>
std::vector<T*> LiveComponents() {
    std::vector<T*> out;
    SceneManager& scenes = Engine::Get().scenes();
    for (int i = 0; i < scenes.sceneCount(); ++i)
        scenes.GetSceneAt(i)->ForEachObject([&out](GameObject* go) {
            if (go->activeInHierarchy())
                if (T* t = go->GetComponent<T>()) out.push_back(t);
            return true;
        });
    return out;
}

}  // namespace lw::test
