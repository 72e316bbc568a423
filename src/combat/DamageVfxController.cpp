#include "combat/DamageVfxController.h"

#include <limits>
#include <string>

#include "combat/DamageText.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TokenRenderer.h"
#include "services/FirebaseABHelper.h"
#include "util/InvokeExtensions.h"
#include "util/Random.h"

namespace lw {

void DamageVfxController::Start() {
    if (!mesh) mesh = gameObject().GetComponentInChildren<TokenRenderer>(true);
    if (additionalMeshes.empty()) gameObject().GetComponentsInChildren<TokenRenderer>(additionalMeshes, true);
    if (!_cam) _cam = Camera::main();
}

void DamageVfxController::OnDamage(DamageInfo info) {
    int shown = info.damage;
    if (damageRandomizer) {
        // Random::Range(int, int) leaves out its upper end: +1 makes the jitter symmetric.
        int64_t jittered = static_cast<int64_t>(info.damage) + Random::Range(-_damageVal, _damageVal + 1);
        if (jittered < 1) jittered = 1;
        if (jittered > std::numeric_limits<int>::max()) jittered = std::numeric_limits<int>::max();
        shown = static_cast<int>(jittered);
    }
    const bool strong = info.attackerAdventage == 1;
    if (DamageText* text = SpawnText(strong ? strongColor : damageColor)) {
        text->SetText(std::to_string(-static_cast<int64_t>(shown)));
        if (strong) text->SetScale(strongScale);
        if (FirebaseABHelper::showAdventage) text->SetAdventage(info.attackerAdventage);
    }
    DamageColor();
}

void DamageVfxController::OnBlock() {
    if (DamageText* text = SpawnText(blockColor)) {
        text->SetText("BLOCKED");
        text->SetScale(wordScale);
    }
}

void DamageVfxController::OnDodge() {
    if (DamageText* text = SpawnText(dodgeColor)) {
        text->SetText("DODGED");
        text->SetScale(wordScale);
    }
}

DamageText* DamageVfxController::SpawnText(Color color) {
    if (textPrefab.empty()) return nullptr;
    Vector3 at = transform().position() + Vector3::Up() * Random::Range(verticalOffset.x, verticalOffset.y);
    // Unseen, no number flies; the offset is drawn all the same, so the game's random numbers run the same.
    if (RenderSystem::Unseen()) return nullptr;
    Quaternion facing = _cam ? _cam->transform().rotation() : Quaternion::Identity();
    // Left, middle, right of the character in turn, by a fifth of a unit across the view.
    const Vector3 across = facing * Vector3::Right();
    at = at + across * (0.2f * static_cast<float>(_side - 1));
    _side = (_side + 2) % 3;
    GameObject* go = ObjectPool::Get().Spawn(textPrefab, nullptr, at, facing);
    DamageText* text = go ? go->GetComponent<DamageText>() : nullptr;
    if (text) {
        text->SetColor(color);
        text->SetScale(1);
    }
    return text;
}

void DamageVfxController::DamageColor() {
    if (RenderSystem::Unseen()) return;
    SetEmission(flickColor);
    InvokeExtensions::Invoke(this, damageFlickTime, [this] { SetEmission(Color::Black()); });
}

void DamageVfxController::SetEmission(Color color) {
    if (mesh) mesh->emission = color;
    for (TokenRenderer* m : additionalMeshes)
        if (m) m->emission = color;
}

}  // namespace lw
