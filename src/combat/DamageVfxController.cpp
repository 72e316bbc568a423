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
    if (DamageText* text = SpawnText(damageColor)) {
        text->SetText(std::to_string(-static_cast<int64_t>(shown)));
        if (FirebaseABHelper::showAdventage) text->SetAdventage(info.attackerAdventage);
    }
    DamageColor();
}

void DamageVfxController::OnBlock() {
    if (DamageText* text = SpawnText(defaultColor)) text->SetText("BLOCKED");
}

void DamageVfxController::OnDodge() {
    if (DamageText* text = SpawnText(defaultColor)) text->SetText("DODGED");
}

DamageText* DamageVfxController::SpawnText(Color color) {
    if (textPrefab.empty()) return nullptr;
    Vector3 at = transform().position() + Vector3::Up() * Random::Range(verticalOffset.x, verticalOffset.y);
    // Unseen, no number flies; the offset is drawn all the same, so the game's random numbers run the same.
    if (RenderSystem::Unseen()) return nullptr;
    Quaternion facing = _cam ? _cam->transform().rotation() : Quaternion::Identity();
    GameObject* go = ObjectPool::Get().Spawn(textPrefab, nullptr, at, facing);
    DamageText* text = go ? go->GetComponent<DamageText>() : nullptr;
    if (text) text->SetColor(color);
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
